/*
 * Runs gen-check on a folder and compares its success line with an expected one, whose run lengths
 * can come from a brute force over cases 21 to 30.
 */
#include "check_runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include "brute_force.hpp"

const std::string crlf_words = crlf_host ? "CR LF" : "LF";

RunResult run_check(const fs::path &dir, const std::string &args)
{
	return run_program(dir, {.args = args, .program = GEN_CHECK_PATH});
}

std::string run_words(const fs::path &dir)
{
	std::set<std::string> seen;
	long long fewest = -1, most = -1;
	for (int k = 21; k <= 30; k++) {
		std::string in = slurp(dir / case_file(k, "in"));
		// A case with the same bytes as an earlier one is skipped, its answer file unread.
		if (!seen.insert(in).second)
			continue;
		std::istringstream values(in);
		long long n, m;
		values >> n >> m;
		std::vector<long long> v(100000);
		for (auto &x : v)
			values >> x;
		long long run = brute_force_fewest(
		    v, std::stoll(slurp(dir / case_file(k, "out"))));
		// Negative means no case yet; a plain min would keep the -1. Runs of 3, 1 and 5 end as "1
		// to 5".
		fewest = fewest < 0 ? run : std::min(fewest, run);
		most = std::max(most, run);
	}
	if (fewest == most)
		return "answers from runs of " + std::to_string(most) +
		       (most == 1 ? " value" : " values");
	return "answers from runs of " + std::to_string(fewest) + " to " +
	       std::to_string(most) + " values";
}

void expect_valid(const fs::path &dir, const std::string &said,
		  const std::string &runs)
{
	RunResult r = run_check(dir);
	EXPECT_EQ(r.err, "");
	// Compared whole, so extra output before or after the line fails too.
	EXPECT_EQ(r.out, "ten valid cases, line breaks " + said + "; " +
			     (runs.empty() ? run_words(dir) : runs) +
			     line_break);
	EXPECT_EQ(r.status, 0);
}
