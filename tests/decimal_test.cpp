#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "decimal.hpp"

// Also checks how far past its number write_decimal stores: into a buffer
// filled twice, with two different bytes, so that no stored byte can hide.
static void expect_like_printf(long long v)
{
	char want[32];
	int len = std::snprintf(want, sizeof want, "%lld", v);
	size_t reach = 0;
	for (char fill : {'\0', '\xff'}) {
		char got[64];
		std::memset(got, fill, sizeof got);
		char *end = write_decimal(got, v);
		ASSERT_EQ(std::string(got, end), want);
		for (size_t i = sizeof got; i > reach; i--)
			if (got[i - 1] != fill)
				reach = i;
	}
	ASSERT_LE(reach, static_cast<size_t>(std::max(len, 4))) << v;
	ASSERT_LE(reach, static_cast<size_t>(decimal_room)) << v;
}

// Every digit-count boundary, and each side of it, through 1000000000 and on
// to the ends of the type.
TEST(WriteDecimal, MatchesPrintfAtEveryBoundary)
{
	std::vector<long long> values = {0,	      1,
					 9,	      LLONG_MAX,
					 LLONG_MIN,   LLONG_MIN + 1,
					 -1,	      4294967295LL,
					 4294967296LL};
	for (long long p = 10;; p *= 10) {
		for (long long d : {-2, -1, 0, 1, 2})
			values.push_back(p + d);
		if (p > LLONG_MAX / 10)
			break;
	}
	for (long long v : values) {
		ASSERT_NO_FATAL_FAILURE(expect_like_printf(v));
		if (v != LLONG_MIN) {
			ASSERT_NO_FATAL_FAILURE(expect_like_printf(-v));
		}
	}
	std::mt19937_64 rng(5);
	std::uniform_int_distribution<long long> value(0, 1000000000);
	for (int i = 0; i < 1000000; i++)
		ASSERT_NO_FATAL_FAILURE(expect_like_printf(value(rng)));
}
