#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "brute_force.hpp"

// Small tables whose answers were worked out by hand, for the tests of both
// answers.
struct KnownAnswer {
	std::vector<long long> values;
	long long m, want;
};

inline const KnownAnswer known_answers[] = {
    {{3, 1, 4, 1, 5}, 7, 6},
    {{8, 9, 10}, 7, 0}, // every value above m
    {{1, 7, 1}, 7, 7},	// one value equal to m
    {{5, 7, 2}, 7, 7},
    {{2, 2, 2}, 100, 6}, // the whole table fits
    {{}, 5, 0},		 // no values
    {{0, 0, 0}, 0, 0},	 // m of 0
    {{6, 1, 1, 1, 1}, 4, 4},
    {{1000000000, 1000000000}, 1000000000, 1000000000},
    {{999999999, 1, 1000000000}, 1000000000, 1000000000},
    {{5, 1, 1, 1, 1, 1, 1, 1, 1, 9}, 9, 9}, // a long run ties the last
    {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 16, 16},
};

// answer gives each of the known answers.
inline void expect_known_answers(const Answer &answer)
{
	for (auto &c : known_answers)
		EXPECT_EQ(answer(c.values, c.m), c.want)
		    << c.values.size() << " values, m " << c.m;
}
