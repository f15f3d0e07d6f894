#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "case_file.hpp"
#include "harness.hpp"

// Written through case_file into case.in of the current folder, by name
// as gen opens its files, and read back: the file holds what snprintf
// writes for the same numbers.
static void expect_written_like_printf(const std::vector<long long> &values)
{
	case_file_open("case.in");
	std::string want;
	char s[32];
	for (long long v : values) {
		case_file_number(v);
		case_file_char(' ');
		std::snprintf(s, sizeof s, "%lld ", v);
		want += s;
	}
	ASSERT_TRUE(case_file_close());
	expect_same_bytes(slurp("case.in"), want, "case.in");
}

// The longest numbers meet the end of the block at every offset: a few
// short ones first shift them by two bytes each, and eleven such shifts
// cover every offset of an eleven-byte number and its space.  Then random
// values, as gen writes them.
TEST(CaseFile, WritesWhatPrintfWouldAcrossBlocks)
{
	Scratch scratch;
	InFolder in_folder(scratch.dir());
	for (int shift = 0; shift < 11; shift++) {
		SCOPED_TRACE("shifted by " + std::to_string(shift));
		std::vector<long long> values(shift, 7);
		values.resize(shift + 12000, 1000000000);
		ASSERT_NO_FATAL_FAILURE(expect_written_like_printf(values));
	}
	std::mt19937 rng(3);
	std::uniform_int_distribution<long long> any(0, 1000000000);
	std::vector<long long> values(300000);
	for (auto &v : values)
		v = any(rng);
	expect_written_like_printf(values);
}
