#include "value_source.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>

long long value_from_draws(long long r1, long long r2, long long r3)
{
	long long x = 1000 * r1 + 1000000 * r2 + 10000000 * r3;
	// The same as y = x % 1000000001, then (y + 1000000000) % 1000000001,
	// for every x of at least 0, as every draw is: adding to a number and
	// reducing it commute.  A remainder by a constant is two multiplies
	// at -O2, with gcc and clang alike: one remainder takes two fewer.
	return (x + 1000000000) % 1000000001;
}

#ifdef __GLIBC__
// glibc's rand() takes a lock on every call.  Its reentrant form, on a
// state of our own of the same size as rand()'s, gives the same sequence
// without one.  In bench/run.sh's gen row, gen takes less than three
// quarters of the CPU time of the same gen with the #ifdef above made
// #if 0.
static random_data draw_state;
static std::int32_t draw_state_words[32]; // 128 bytes, as the words it holds

// Seeds as srandom_r does, on the state made anew: the same sequence.
void seed_draws(unsigned seed)
{
	initstate_r(seed, reinterpret_cast<char *>(draw_state_words),
		    sizeof draw_state_words, &draw_state);
}

int next_draw()
{
	std::int32_t r;
	random_r(&draw_state, &r);
	// Unsigned: the compiler then knows that no draw is negative, and
	// keeps no sign fix-up in the remainder.
	return narrow_draw(static_cast<std::uint32_t>(r), RAND_MAX);
}
#else
// Elsewhere rand() is used as it is; the Microsoft C runtime keeps its
// state per thread, without a lock.
void seed_draws(unsigned seed)
{
	std::srand(seed);
}

int next_draw()
{
	return narrow_draw(static_cast<std::uint32_t>(std::rand()), RAND_MAX);
}
#endif

unsigned seed_of_time(std::time_t t)
{
	return static_cast<unsigned>(t);
}

void seed_from_clock()
{
	seed_draws(seed_of_time(std::time(nullptr)));
}

long long draw_value()
{
	// Separate statements: the order of the three draws is fixed.
	long long r1 = next_draw();
	long long r2 = next_draw();
	long long r3 = next_draw();
	return value_from_draws(r1, r2, r3);
}
