#include "value_source.hpp"

#include <cstdlib>
#include <ctime>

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

void seed_from_clock()
{
	srand(static_cast<unsigned>(time(nullptr)));
}

long long draw_value()
{
	// Separate statements: the order of the three draws is fixed.
	long long r1 = narrow_draw(rand());
	long long r2 = narrow_draw(rand());
	long long r3 = narrow_draw(rand());
	return value_from_draws(r1, r2, r3);
}
