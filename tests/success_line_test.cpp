// gen-check's success line on gen's own folder and on folders made here
// from pinned cases: the line breaks, the cases that are alike, and how
// long a run each answer needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check_runs.hpp"
#include "harness.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{

TEST(GenCheck, PassesGensOwnRun)
{
	Scratch scratch;
	PinnedRun run = gens_folder(scratch);
	// Cases of one second are alike, and those of a later one follow.
	std::vector<time_t> seeds =
	    case_seeds(run, exact_but(scratch.dir(), {}));
	std::string groups;
	int distinct = 0;
	for (int k = 21; k <= 30; k++) {
		bool first = k == 21 || seeds[k - 21] != seeds[k - 22];
		distinct += first;
		groups += (k == 21 ? ""
			   : first ? ", "
				   : "=") +
			  std::to_string(k);
	}
	expect_valid(scratch.dir(), crlf_words + "; " +
					std::to_string(distinct) +
					" distinct: " + groups);
}

// The bytes of an input file with its line break made brk.
std::string with_break(const std::string &bytes, const std::string &brk)
{
	std::string s = bytes;
	s.replace(s.find(line_break), line_break.size(), brk);
	return s;
}

const std::string other_break = crlf_host ? "\n" : "\r\n";
const std::string other_words = crlf_host ? "LF" : "CR LF";

// Gives every input file of dir the other line break than the host's.
void to_other_breaks(const fs::path &dir)
{
	for (int k = 21; k <= 30; k++) {
		fs::path in = dir / case_file(k, "in");
		write_file(in, with_break(slurp(in), other_break));
	}
}

// The largest valid input file, M and every value 1000000000, and its
// answer, with the other line break than the host's.
void write_largest_case(const fs::path &dir, int k)
{
	write_file(dir / case_file(k, "in"), largest_input(other_break));
	write_file(dir / case_file(k, "out"), "1000000000");
}

// Folders of valid files, and the line that says what they hold.
TEST(GenCheck, NamesTheLineBreaksAndTheCasesThatAreAlike)
{
	auto two_seconds = [](int k) {
		return static_cast<time_t>(k == 22 || k >= 26 ? 1000 : 2000);
	};
	struct {
		const char *what;
		std::function<void(const fs::path &)> write;
		std::string said;
	} rows[] = {
	    {"the host's line breaks",
	     [&](const fs::path &dir) { write_folder(dir, two_seconds); },
	     crlf_words + "; 2 distinct: 21=23=24=25, 22=26=27=28=29=30"},
	    {"the other line breaks",
	     [&](const fs::path &dir) {
		     write_folder(dir, two_seconds);
		     to_other_breaks(dir);
	     },
	     other_words + "; 2 distinct: 21=23=24=25, 22=26=27=28=29=30"},
	    // The line break of cases that only case 21 was parsed of.
	    {"the other line breaks, all alike",
	     [&](const fs::path &dir) {
		     write_folder(dir, [](int) { return time_t{1000}; });
		     to_other_breaks(dir);
	     },
	     other_words + "; 1 distinct: 21=22=23=24=25=26=27=28=29=30"},
	    {"the other in one case alone",
	     [&](const fs::path &dir) {
		     write_folder(dir, two_seconds);
		     fs::path in = dir / ".25.in";
		     write_file(in, with_break(slurp(in), other_break));
	     },
	     "mixed LF and CR LF; 3 distinct: 21=23=24, 22=26=27=28=29=30, "
	     "25"},
	    {"both, and the largest input file",
	     [&](const fs::path &dir) {
		     write_folder(dir, two_seconds);
		     write_largest_case(dir, 21);
	     },
	     "mixed LF and CR LF; 3 distinct: 21, 22=26=27=28=29=30, "
	     "23=24=25"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		Scratch scratch;
		row.write(scratch.dir());
		expect_valid(scratch.dir(), row.said);
	}
}

// Folders whose answers need runs of known lengths, which the brute force
// and gen-check both find: three values exactly M between larger ones,
// all zeros with an answer of 0, one value equal to M; and all ones under
// M = 100000, whose only run of that sum, the whole case, is too long for
// the brute force, alone or in the last case.
TEST(GenCheck, SaysHowLongARunEachAnswerNeeds)
{
	const MadeCase three = {30, {1000, 10, 10, 10}, 30, 1000},
		       zeros = {5, {}, 0, 0},
		       one = {30, {1000, 30, 20}, 30, 1000},
		       two = {30, {1000, 15, 15}, 30, 1000},
		       ones = {100000, {}, 100000, 1};
	struct {
		const char *what;
		std::function<const MadeCase &(int)> of_case;
		std::string groups, runs;
		bool known = false; // runs too long for the brute force
	} rows[] = {
	    {"three", [&](int) -> const MadeCase & { return three; },
	     "1 distinct: 21=22=23=24=25=26=27=28=29=30",
	     "answers from runs of 3 values"},
	    {"two", [&](int) -> const MadeCase & { return two; },
	     "1 distinct: 21=22=23=24=25=26=27=28=29=30",
	     "answers from runs of 2 values"},
	    {"zeros", [&](int) -> const MadeCase & { return zeros; },
	     "1 distinct: 21=22=23=24=25=26=27=28=29=30",
	     "answers from runs of 0 values"},
	    {"one, and three in case 25",
	     [&](int k) -> const MadeCase & { return k == 25 ? three : one; },
	     "2 distinct: 21=22=23=24=26=27=28=29=30, 25",
	     "answers from runs of 1 to 3 values"},
	    // The shortest not in case 21's group, as the longest is above.
	    {"three, and one in case 25",
	     [&](int k) -> const MadeCase & { return k == 25 ? one : three; },
	     "2 distinct: 21=22=23=24=26=27=28=29=30, 25",
	     "answers from runs of 1 to 3 values"},
	    {"ones", [&](int) -> const MadeCase & { return ones; },
	     "1 distinct: 21=22=23=24=25=26=27=28=29=30",
	     "answers from runs of 100000 values", true},
	    {"one, and ones in case 30",
	     [&](int k) -> const MadeCase & { return k == 30 ? ones : one; },
	     "2 distinct: 21=22=23=24=25=26=27=28=29, 30",
	     "answers from runs of 1 to 100000 values", true},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		Scratch scratch;
		for (int k = 21; k <= 30; k++)
			write_made(scratch.dir(), k, row.of_case(k));
		if (!row.known) {
			EXPECT_EQ(run_words(scratch.dir()), row.runs);
		}
		expect_valid(scratch.dir(), crlf_words + "; " + row.groups,
			     row.known ? row.runs : "");
	}
}

} // namespace
