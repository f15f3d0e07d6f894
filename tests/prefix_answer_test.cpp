#include <gtest/gtest.h>

#include "brute_force.hpp"
#include "known_answers.hpp"

#include <cstdint>
#include <vector>

#include "prefix_answer.hpp"

// The answer of v, values of 0 to 1000000000 as a case holds them, and
// where fewest is not null how many values its shortest run has.
static long long answer(const std::vector<long long> &v, long long m,
			long long *fewest = nullptr)
{
	std::vector<std::uint32_t> held(v.begin(), v.end());
	return answer_by_prefix_sums(
	    held.data(), static_cast<long long>(held.size()), m, fewest);
}

TEST(AnswerByPrefixSums, EdgeCases)
{
	expect_known_answers([](const std::vector<long long> &v, long long m) {
		return answer(v, m);
	});
}

TEST(AnswerByPrefixSums, MatchesBruteForce)
{
	expect_brute_force_answers([](const std::vector<long long> &v,
				      long long m) { return answer(v, m); });
}

// How many values the shortest run with the answer's sum has.
static long long fewest(const std::vector<long long> &v, long long m)
{
	long long run = -1;
	answer(v, m, &run);
	return run;
}

TEST(AnswerByPrefixSums, FewestValuesOfKnownRuns)
{
	struct {
		std::vector<long long> values;
		long long m, want;
	} rows[] = {
	    {{1000, 10, 10, 10, 1000}, 30, 3}, // three between large values
	    {{0, 0, 0}, 0, 0},		       // the empty run
	    {{1000, 30, 1000}, 30, 1},
	    {{5, 0, 0, 5}, 10, 4}, // zeros inside count
	    {{5, 0, 0, 5, 5}, 10, 2},
	    {{0, 0, 7, 0, 0}, 7, 1}, // zeros around do not
	    {{9, 1, 2}, 4, 2},	     // the answer, not m
	};
	for (auto &row : rows)
		EXPECT_EQ(fewest(row.values, row.m), row.want)
		    << row.values.size() << " values, m " << row.m;
}

// The answer and its shortest run from the same call, each against the
// brute force.
TEST(AnswerByPrefixSums, FewestValuesMatchBruteForce)
{
	expect_brute_force_answers([](const std::vector<long long> &v,
				      long long m) {
		long long run = -1;
		long long got = answer(v, m, &run);
		EXPECT_EQ(run, brute_force_fewest(v, got)) << "answer " << got;
		return got;
	});
}
