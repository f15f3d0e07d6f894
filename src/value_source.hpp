#pragma once

// Three 15-bit draws make one value in 0..1000000000.
long long value_from_draws(long long r1, long long r2, long long r3);

// Cuts a rand() result to its top 15 bits, so every host spreads values the
// same way whatever its RAND_MAX; the identity where RAND_MAX is 32767.
int narrow_draw(int r);

// Starts the draws over as srand(seed) starts rand().
void seed_draws(unsigned seed);

// Seeds the draws with the calendar time in whole seconds.
void seed_from_clock();

// The next draw of rand()'s sequence, cut to 15 bits.
int next_draw();

// One value in 0..1000000000; takes exactly three draws.
long long draw_value();
