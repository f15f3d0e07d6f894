#pragma once

#include "case_format.hpp"

// Largest sum of consecutive values of v[0..n) that does not exceed m, the
// empty run included: for each end, the prefix sums give the sum from
// every start, and a walk forward from the last end's start finds the
// earliest start that keeps the sum within m.  Where fewest is not null,
// it receives how many values the shortest run with that sum has, 0 for
// a sum of 0.  m must be non-negative; n at most case_n, the values of one
// case.
long long answer_by_prefix_sums(const std::uint32_t *v, long long n,
				long long m, long long *fewest = nullptr);
