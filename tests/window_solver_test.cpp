#include <gtest/gtest.h>

#include "brute_force.hpp"
#include "known_answers.hpp"

#include <random>
#include <vector>

#include "window_solver.hpp"

static long long solve(const std::vector<long long> &v, long long m)
{
	return max_window_sum(v.data(), static_cast<long long>(v.size()), m);
}

TEST(MaxWindowSum, Cases)
{
	for (auto &c : known_answers)
		EXPECT_EQ(solve(c.values, c.m), c.want)
		    << c.values.size() << " values, m " << c.m;
}

TEST(MaxWindowSum, MatchesBruteForce)
{
	std::mt19937_64 rng(2024);
	for (int t = 0; t < 20000; t++) {
		bool big = t % 2;
		long long top = big ? 1000000000 : 10;
		std::uniform_int_distribution<long long> value(0, top);
		std::uniform_int_distribution<long long> bound(0,
							       big ? top : 40);
		// Now and then 200 values, for windows that hold many.
		std::vector<long long> v(rng() % (t % 10 ? 40 : 200));
		for (auto &x : v)
			x = value(rng);
		long long m = bound(rng);
		ASSERT_EQ(solve(v, m), brute_force_answer(v, m))
		    << "trial " << t;
	}
}
