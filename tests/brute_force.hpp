#pragma once

#include <vector>

// The largest sum of consecutive values of v within m, over every run:
// the answer by its definition, for the tests of both answers.
inline long long brute_force_answer(const std::vector<long long> &v,
				    long long m)
{
	long long best = 0;
	for (size_t i = 0; i < v.size(); i++) {
		long long sum = 0;
		for (size_t j = i; j < v.size(); j++) {
			sum += v[j];
			if (sum <= m && sum > best)
				best = sum;
		}
	}
	return best;
}
