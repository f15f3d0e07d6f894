#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "value_source.hpp"

TEST(ValueFromDraws, WorkedTable)
{
	struct {
		long long r1, r2, r3, want;
	} cases[] = {
	    {0, 0, 0, 1000000000},
	    {1, 0, 0, 999},
	    {0, 1, 0, 999999},
	    {0, 0, 1, 9999999},
	    {32767, 32767, 32767, 469766639},
	    // x a multiple of 1000000001, from draws of 31 bits.
	    {1000000001, 0, 0, 1000000000},
	    {1, 0, 100000, 1000000000},
	};
	for (auto c : cases)
		EXPECT_EQ(value_from_draws(c.r1, c.r2, c.r3), c.want)
		    << c.r1 << " " << c.r2 << " " << c.r3;
}

// The two reductions amount to x - 1 modulo 1000000001; check that form,
// and the range, over corner and random draws up to 31 bits.
TEST(ValueFromDraws, IsXMinusOneModuloAndInRange)
{
	const long long p = 1000000001;
	std::mt19937 rng(12345);
	std::uniform_int_distribution<long long> d15(0, 32767),
	    d31(0, 2147483647);
	const long long corners[] = {0, 1, 2, 32766, 32767, 2147483647};

	auto check = [&](long long r1, long long r2, long long r3) {
		long long x = 1000 * r1 + 1000000 * r2 + 10000000 * r3;
		long long v = value_from_draws(r1, r2, r3);
		ASSERT_GE(v, 0);
		ASSERT_LE(v, 1000000000);
		ASSERT_EQ(v, ((x - 1) % p + p) % p)
		    << r1 << " " << r2 << " " << r3;
	};
	for (long long a : corners)
		for (long long b : corners)
			for (long long c : corners)
				ASSERT_NO_FATAL_FAILURE(check(a, b, c));
	for (int i = 0; i < 200000; i++)
		ASSERT_NO_FATAL_FAILURE(check(d15(rng), d15(rng), d15(rng)));
	for (int i = 0; i < 200000; i++)
		ASSERT_NO_FATAL_FAILURE(check(d31(rng), d31(rng), d31(rng)));
}

// The draws and results worked by hand: for 2^31 - 1 the top 15 bits; for
// BSD's 0x7ffffffd, 2^31 - 2 draws shared out in order, the last result
// taking one draw fewer than the first.
TEST(NarrowDraw, SharesDrawsOutInOrderForAnyBound)
{
	struct {
		long long rand_max, r;
		int want;
	} cases[] = {
	    {2147483647, 0, 0},
	    {2147483647, 65535, 0},
	    {2147483647, 65536, 1},
	    {2147483647, 1073741823, 16383},
	    {2147483647, 1073741824, 16384},
	    {2147483647, 2147483647, 32767},
	    {0x7ffffffd, 0, 0},
	    {0x7ffffffd, 65535, 0},
	    {0x7ffffffd, 65536, 1},
	    {0x7ffffffd, 1073741823, 16384},
	    {0x7ffffffd, 2147418110, 32766},
	    {0x7ffffffd, 2147418111, 32767},
	    {0x7ffffffd, 0x7ffffffd, 32767},
	    {32767, 0, 0},
	    {32767, 1, 1},
	    {32767, 32767, 32767},
	};
	for (auto c : cases)
		EXPECT_EQ(narrow_draw(c.r, c.rand_max), c.want)
		    << "rand_max " << c.rand_max << ", r " << c.r;
	for (int r = 0; r <= 32767; r++)
		ASSERT_EQ(narrow_draw(r, 32767), r);
	EXPECT_EQ(narrow_draw(RAND_MAX, RAND_MAX), 32767);
}

// rand()'s own sequence, whatever the value source draws through.
static int narrowed_rand()
{
	return narrow_draw(rand(), RAND_MAX);
}

// rand()'s draws are taken first: where the value source is rand()
// itself, the two share one state.
TEST(NextDraw, FollowsRandForAWholeCase)
{
#ifndef __GLIBC__
	GTEST_SKIP() << "the value source is rand() itself here, which this "
			"would compare with itself";
#endif
	const unsigned seeds[] = {0, 1, 2147483648u, 4294967295u,
				  static_cast<unsigned>(time(nullptr))};
	std::vector<int> want(300003);
	for (unsigned seed : seeds) {
		srand(seed);
		for (int &r : want)
			r = narrowed_rand();
		seed_draws(seed);
		for (size_t i = 0; i < want.size(); i++)
			ASSERT_EQ(next_draw(), want[i])
			    << "seed " << seed << ", draw " << i;
	}
}

TEST(DrawValue, TakesThreeDrawsInOrder)
{
	seed_draws(7);
	long long first = draw_value();
	for (int i = 1; i < 100001; i++)
		draw_value();
	int next = next_draw();

	srand(7);
	long long r1 = narrowed_rand();
	long long r2 = narrowed_rand();
	long long r3 = narrowed_rand();
	EXPECT_EQ(first, value_from_draws(r1, r2, r3));
	for (int i = 3; i < 300003; i++)
		rand();
	EXPECT_EQ(narrowed_rand(), next);
}

// The seed is the clock second itself, and seeds taken within one second
// repeat the sequence: each of two seedings is matched with a second from
// the test's start to its end, the second no earlier than the first.
TEST(SeedFromClock, SameSecondGivesSameSequence)
{
	time_t start = time(nullptr);
	seed_from_clock();
	long long a = draw_value();
	seed_from_clock();
	long long b = draw_value();
	time_t end = time(nullptr);
	auto first_value = [](time_t t) {
		srand(static_cast<unsigned>(t));
		long long r1 = narrowed_rand();
		long long r2 = narrowed_rand();
		long long r3 = narrowed_rand();
		return value_from_draws(r1, r2, r3);
	};
	time_t seed_a = start;
	while (seed_a < end && first_value(seed_a) != a)
		seed_a++;
	EXPECT_EQ(a, first_value(seed_a));
	time_t seed_b = seed_a;
	while (seed_b < end && first_value(seed_b) != b)
		seed_b++;
	EXPECT_EQ(b, first_value(seed_b));
}

// A time past 2^31 seconds, as from 2038 on, is a seed of its own, and one
// past 2^32 is cut to its low 32 bits: the clock must hold such a time.
TEST(SeedOfTime, IsTheTimesLow32Bits)
{
	static_assert(sizeof(std::time_t) >= 8, "a clock that ends in 2038");
	const struct {
		std::time_t t;
		unsigned seed;
	} times[] = {{0, 0},
		     {1000, 1000},
		     {std::time_t{1} << 31, 2147483648u},
		     {(std::time_t{1} << 32) - 1, 4294967295u},
		     {(std::time_t{1} << 32) + 7, 7}};
	for (auto &t : times)
		EXPECT_EQ(seed_of_time(t.t), t.seed) << t.t;
}
