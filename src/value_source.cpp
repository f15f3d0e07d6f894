#include "value_source.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>

// The cut keeps every value equally likely only if each bit pattern of a
// draw is possible, which the C standard does not promise.
static_assert(RAND_MAX >= 32767 &&
		  ((static_cast<unsigned long long>(RAND_MAX) + 1) &
		   RAND_MAX) == 0,
	      "narrow_draw needs RAND_MAX to be a power of two minus one");

long long value_from_draws(long long r1, long long r2, long long r3)
{
	long long x = 1000 * r1 + 1000000 * r2 + 10000000 * r3;
	long long y = x % 1000000001;
	// (y + 1000000000) % 1000000001, without a second division.
	return y == 0 ? 1000000000 : y - 1;
}

int narrow_draw(int r)
{
	// Unsigned, as r is never negative: a shift instead of a division.
	return static_cast<int>(static_cast<unsigned>(r) /
				(static_cast<unsigned>(RAND_MAX) / 32768 + 1));
}

#ifdef __GLIBC__
// glibc's rand() takes a lock on every call, most of a run's time.  Its
// reentrant form, on a state of our own of the same size as rand()'s,
// gives the same sequence without one.
static random_data draw_state;
static char draw_state_bytes[128];
static bool draw_state_ready;

void seed_draws(unsigned seed)
{
	if (!draw_state_ready) {
		initstate_r(seed, draw_state_bytes, sizeof draw_state_bytes,
			    &draw_state);
		draw_state_ready = true;
	}
	srandom_r(seed, &draw_state);
}

int next_draw()
{
	int32_t r;
	random_r(&draw_state, &r);
	return narrow_draw(r);
}
#else
// Elsewhere rand() is used as it is; the Microsoft C runtime keeps its
// state per thread, without a lock.
void seed_draws(unsigned seed)
{
	srand(seed);
}

int next_draw()
{
	return narrow_draw(rand());
}
#endif

void seed_from_clock()
{
	seed_draws(static_cast<unsigned>(time(nullptr)));
}

long long draw_value()
{
	// Separate statements: the order of the three draws is fixed.
	long long r1 = next_draw();
	long long r2 = next_draw();
	long long r3 = next_draw();
	return value_from_draws(r1, r2, r3);
}
