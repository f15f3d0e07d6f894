#pragma once

#include <ctime>

// Three 15-bit draws make one value in 0..1000000000.
long long value_from_draws(long long r1, long long r2, long long r3);

// Maps a draw r in 0..rand_max onto 0..32767 in order, so that values
// spread alike on every host: where rand_max + 1 is a power of two, r's
// top 15 bits, and r itself where rand_max is 32767.  Otherwise each result
// comes from as many draws as any other, give or take one: 65535 or 65536
// of them where rand_max is 0x7ffffffd.
inline int narrow_draw(long long r, long long rand_max)
{
	return static_cast<int>(
	    static_cast<unsigned long long>(r) * 32768 /
	    (static_cast<unsigned long long>(rand_max) + 1));
}

// Starts the draws over as srand(seed) starts rand().
void seed_draws(unsigned seed);

// The seed of a calendar time in whole seconds: its low 32 bits.
unsigned seed_of_time(std::time_t t);

// Seeds the draws with the calendar time in whole seconds.
void seed_from_clock();

// The next draw of rand()'s sequence, cut to 15 bits.
int next_draw();

// One value in 0..1000000000; takes exactly three draws.
long long draw_value();
