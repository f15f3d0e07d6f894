/*
 * Puts max_window_sum through the shared known-answer and brute-force checks.
 */
#include <gtest/gtest.h>

#include "brute_force.hpp"
#include "known_answers.hpp"

#include <vector>

#include "window_solver.hpp"

// Adapts the solver's pointer and signed length to the vector form both checks take.
static long long solve(const std::vector<long long> &v, long long m)
{
	return max_window_sum(v.data(), static_cast<long long>(v.size()), m);
}

TEST(MaxWindowSum, Cases)
{
	expect_known_answers(solve);
}

TEST(MaxWindowSum, MatchesBruteForce)
{
	expect_brute_force_answers(solve);
}
