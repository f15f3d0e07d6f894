#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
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

// The fewest consecutive values of v that sum to sum, over every run: 0
// for a sum of 0, -1 where no run has it.
inline long long brute_force_fewest(const std::vector<long long> &v,
				    long long sum)
{
	if (sum == 0)
		return 0;
	long long fewest = -1;
	for (size_t i = 0; i < v.size(); i++) {
		long long run = 0;
		for (size_t j = i; j < v.size() && run < sum; j++) {
			run += v[j];
			long long len = static_cast<long long>(j - i + 1);
			if (run == sum && (fewest < 0 || len < fewest))
				fewest = len;
		}
	}
	return fewest;
}

using Answer =
    std::function<long long(const std::vector<long long> &v, long long m)>;

// answer agrees with the brute force on 20000 random tables: values up to
// 1000000000, 10 or 1, so that runs within m are short in some and long
// in others, of 0 to 39 values, and now and then 0 to 299.
inline void expect_brute_force_answers(const Answer &answer)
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
