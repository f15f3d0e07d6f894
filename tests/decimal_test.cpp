#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "decimal.hpp"

// Also checks how far past p write_decimal stores: into a buffer filled
// twice, with two different bytes, so that no stored byte can hide.
static void expect_like_printf(std::uint32_t v)
{
	char want[32];
	int len =
	    std::snprintf(want, sizeof want, "%u", static_cast<unsigned>(v));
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
	ASSERT_EQ(reach, static_cast<size_t>(len < 4 ? 4 : len)) << v;
	ASSERT_LE(reach, static_cast<size_t>(decimal_room)) << v;
}

// Every digit-count boundary and each side of it, the ends of the type, and
// random values in gen's range.
TEST(WriteDecimal, MatchesPrintfAtEveryBoundary)
{
	std::vector<std::uint32_t> values = {0, 1, 9, 4294967294u, 4294967295u};
	for (long long p = 10; p <= 1000000000; p *= 10)
		for (long long d : {-2, -1, 0, 1, 2})
			values.push_back(static_cast<std::uint32_t>(p + d));
	for (std::uint32_t v : values)
		ASSERT_NO_FATAL_FAILURE(expect_like_printf(v));
	std::mt19937 rng(5);
	std::uniform_int_distribution<std::uint32_t> value(0, 1000000000);
	for (int i = 0; i < 1000000; i++)
		ASSERT_NO_FATAL_FAILURE(expect_like_printf(value(rng)));
}
