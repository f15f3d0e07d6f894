#include <gtest/gtest.h>

#include "brute_force.hpp"
#include "known_answers.hpp"

#include <random>
#include <vector>

#include "prefix_answer.hpp"

static long long answer(const std::vector<long long> &v, long long m)
{
	return answer_by_prefix_sums(v.data(), static_cast<long long>(v.size()),
				     m);
}

TEST(AnswerByPrefixSums, EdgeCases)
{
	for (auto &c : known_answers)
		EXPECT_EQ(answer(c.values, c.m), c.want)
		    << c.values.size() << " values, m " << c.m;
}

// Small and large values, short and long runs within m: the search for
// each start gallops back far in some and not at all in others.
TEST(AnswerByPrefixSums, MatchesBruteForce)
{
	std::mt19937_64 rng(77);
	for (int t = 0; t < 20000; t++) {
		long long top = t % 3 == 0 ? 1000000000 : t % 3 == 1 ? 10 : 1;
		std::uniform_int_distribution<long long> value(0, top);
		std::vector<long long> v(rng() % (t % 10 ? 40 : 300));
		for (auto &x : v)
			x = value(rng);
		long long most = top * static_cast<long long>(v.size() + 1);
		long long m = std::uniform_int_distribution<long long>(
		    0, most < 1000000000 ? most : 1000000000)(rng);
		ASSERT_EQ(answer(v, m), brute_force_answer(v, m))
		    << "trial " << t << ", m " << m;
	}
}
