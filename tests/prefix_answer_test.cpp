#include <gtest/gtest.h>

#include "brute_force.hpp"
#include "known_answers.hpp"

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

TEST(AnswerByPrefixSums, MatchesBruteForce)
{
	expect_brute_force_answers(answer);
}
