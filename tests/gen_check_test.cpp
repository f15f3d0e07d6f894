// Runs the built gen-check on gen's own output, on folders made here from
// pinned cases, and on small edits of them.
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

#include "brute_force.hpp"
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

const std::string crlf_words = crlf_host ? "CR LF" : "LF";

RunResult run_check(const fs::path &dir, const std::string &args = "")
{
	return run_program(dir, {.args = args, .program = GEN_CHECK_PATH});
}

// How long a run the answers of the folder dir need, as the success line
// ends, by brute force over its distinct input files.
std::string run_words(const fs::path &dir)
{
	std::set<std::string> seen;
	long long fewest = -1, most = -1;
	for (int k = 21; k <= 30; k++) {
		std::string in = slurp(dir / case_file(k, "in"));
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
		fewest = fewest < 0 ? run : std::min(fewest, run);
		most = std::max(most, run);
	}
	if (fewest == most)
		return "answers from runs of " + std::to_string(most) +
		       (most == 1 ? " value" : " values");
	return "answers from runs of " + std::to_string(fewest) + " to " +
	       std::to_string(most) + " values";
}

// gen-check finds the folder dir valid and says what follows "line breaks",
// then how long a run its answers need: runs where it is known, else as
// the brute force finds.
void expect_valid(const fs::path &dir, const std::string &said,
		  const std::string &runs = "")
{
	RunResult r = run_check(dir);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.out, "ten valid cases, line breaks " + said + "; " +
			     (runs.empty() ? run_words(dir) : runs) +
			     line_break);
	EXPECT_EQ(r.status, 0);
}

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

#ifndef _WIN32
// A socket named name in dir, bound in a child that goes there first: the
// scratch folder's path is longer than a socket's address may be.
void make_socket(const fs::path &dir, const char *name)
{
	pid_t pid = fork();
	if (pid == 0) {
		sockaddr_un a = {};
		a.sun_family = AF_UNIX;
		std::snprintf(a.sun_path, sizeof a.sun_path, "%s", name);
		int fd = socket(AF_UNIX, SOCK_STREAM, 0);
		bool bound =
		    chdir(dir.c_str()) == 0 && fd >= 0 &&
		    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
		_exit(bound ? 0 : 1);
	}
	int status = -1;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	ASSERT_EQ(status, 0) << "no socket could be made";
}

// A child that opens the FIFO path for writing, which waits for a reader,
// then writes "whole" and ends; once it waits in the open.
pid_t start_fifo_writer(const fs::path &path)
{
	pid_t pid = fork();
	if (pid == 0) {
		int fd = open(path.c_str(), O_WRONLY);
		_exit(fd >= 0 && write(fd, "whole", 5) == 5 ? 0 : 1);
	}
	for (int i = 0; i < 1000 && !waits_in_open(pid); i++)
		usleep(10000);
	return pid;
}

#endif

// The bytes of an input file with its line break made brk.
std::string with_break(const std::string &bytes, const std::string &brk)
{
	std::string s = bytes;
	s.replace(s.find(line_break), line_break.size(), brk);
	return s;
}

const std::string other_break = crlf_host ? "\n" : "\r\n";
const std::string other_words = crlf_host ? "LF" : "CR LF";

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
		     for (int k = 21; k <= 30; k++) {
			     fs::path in = dir / case_file(k, "in");
			     write_file(in, with_break(slurp(in), other_break));
		     }
	     },
	     other_words + "; 2 distinct: 21=23=24=25, 22=26=27=28=29=30"},
	    // The line break of cases that only case 21 was parsed of.
	    {"the other line breaks, all alike",
	     [&](const fs::path &dir) {
		     write_folder(dir, [](int) { return time_t{1000}; });
		     for (int k = 21; k <= 30; k++) {
			     fs::path in = dir / case_file(k, "in");
			     write_file(in, with_break(slurp(in), other_break));
		     }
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

// How a folder is named on the command line: status, and exactly what
// each output holds.
TEST(GenCheck, TakesTheFolderAsTheHostNamesIt)
{
#ifdef _WIN32
	const std::string sep = "\\";
#else
	const std::string sep = "/";
#endif
	Scratch scratch;
	const std::string usage = "usage: gen-check [FOLDER]" + line_break;
	// A name outside every ANSI code page, in UTF-8.
	const std::u8string accented = u8"cas \u00e9t\u00e9 \u4e2d\u6587";
	const std::string shown(accented.begin(), accented.end());
	std::string long_name(5000, 'a');
#ifndef _WIN32
	const std::string longest = longest_folder('d', 'e');
	const std::string one_more = longest + "e";
	// One byte shorter, so that a separator after it is still a path.
	const std::string shorter = longest.substr(0, longest.size() - 1);
	// As long, with the longest fault in .21.in: the longest message, of
	// two such paths, whole.
	const std::string faulty_longest = shorter + "f";
	const std::string longest_fault = largest_input() + "\r";
	// C1 controls, NEL and CSI, as UTF-8, and 0x9b and a cut sequence,
	// which are not UTF-8: each byte shown escaped; other letters whole.
	const std::string controls = "line\nbreak\ttab\x1f"
				     "del\x7f nel\xc2\x85"
				     "csi\xc2\x9b"
				     "byte\x9b"
				     "cut\xe2\x82"
				     "nbsp\xc2\xa0\xe2\x82\xac"
				     "\xf0\x9f\x98\x80"
				     "overlong\xc0\xaf\xe0\x9f\xbf"
				     "\xf0\x8f\xbf\xbf"
				     "surrogate\xed\xa0\x80"
				     "above\xf4\x90\x80\x80\xf5\x80\x80\x80"
				     "lead\xc3!\xc3\xc3\xa9"
				     "cut\xf0\x9f\x98!",
			  controls_shown =
			      "line\\x0abreak\\x09tab\\x1fdel\\x7f "
			      "nel\\xc2\\x85csi\\xc2\\x9bbyte\\x9b"
			      "cut\\xe2\\x82nbsp\xc2\xa0\xe2\x82\xac"
			      "\xf0\x9f\x98\x80"
			      "overlong\\xc0\\xaf\\xe0\\x9f\\xbf"
			      "\\xf0\\x8f\\xbf\\xbf"
			      "surrogate\\xed\\xa0\\x80"
			      "above\\xf4\\x90\\x80\\x80\\xf5\\x80\\x80\\x80"
			      "lead\\xc3!\\xc3\xc3\xa9"
			      "cut\\xf0\\x9f\\x98!";
	// 1999 bytes: eight names of 249 control characters each, with a '/'
	// between each two.
	std::string long_controls, long_controls_shown;
	for (int i = 0; i < 1999; i++) {
		bool cut = i % 250 == 249;
		long_controls += cut ? '/' : '\x01';
		long_controls_shown += cut ? "/" : "\\x01";
	}
	// A name longer than any path, of control characters: a message
	// longer than any about a case file.
	const std::string overlong = "'" + std::string(9000, '\t') + "'",
			  overlong_shown = [] {
				  std::string tabs;
				  for (int i = 0; i < 9000; i++)
					  tabs += "\\x09";
				  return tabs;
			  }();
#endif
	struct {
		std::string args;
		int status;
		std::string out, err; // out: its start alone
	} rows[] = {
	    {"cases", 0, "ten valid cases", ""},
	    {"\"" + shown + "\"", 1, "",
	     "gen-check: " + shown + sep + ".25.in: " + std::strerror(ENOENT) +
		 "; " + shown + sep + ".25.out is not judged against it" +
		 line_break},
	    // A separator at the end is not doubled.
	    {"gaps/", 1, "",
	     "gen-check: gaps/.25.in: " + std::string(std::strerror(ENOENT)) +
		 "; gaps/.25.out is not judged against it" + line_break},
	    {"missing", 2, "",
	     "gen-check: missing: " + std::string(std::strerror(ENOENT)) +
		 line_break},
	    {"cases/.21.in", 2, "",
	     "gen-check: cases/.21.in: " + std::string(std::strerror(ENOTDIR)) +
		 line_break},
#ifndef _WIN32
	    // Too long for any path, and longer than a command line of cmd.
	    {long_name, 2, "",
	     "gen-check: " + long_name + ": " + std::strerror(ENAMETOOLONG) +
		 line_break},
	    // A control character is shown escaped: one line per file.
	    {"'" + controls + "'", 1, "",
	     "gen-check: " + controls_shown +
		 "/.25.in: " + std::string(std::strerror(ENOENT)) + "; " +
		 controls_shown + "/.25.out is not judged against it\n"},
	    {"'" + long_controls + "'", 1, "",
	     "gen-check: " + long_controls_shown +
		 "/.25.in: " + std::string(std::strerror(ENOENT)) + "; " +
		 long_controls_shown + "/.25.out is not judged against it\n"},
	    {overlong, 2, "",
	     "gen-check: " + overlong_shown + ": " +
		 std::strerror(ENAMETOOLONG) + "\n"},
	    {longest, 0, "ten valid cases", ""},
	    // Its own separator, not one more, makes the paths.
	    {shorter + "/", 0, "ten valid cases", ""},
	    {faulty_longest, 1, "",
	     "gen-check: " + faulty_longest + "/.21.in: byte " +
		 std::to_string(longest_fault.size() - 1) +
		 ": expected the end of the file after value 100000, found a "
		 "carriage return; " +
		 faulty_longest + "/.21.out is not judged against it\n"},
	    {one_more, 2, "",
	     "gen-check: " + one_more + ": " + std::strerror(ENAMETOOLONG) +
		 line_break},
	    // A backslash is a letter of the name, and the files beside that
	    // are not the folder's.
	    {"'cases\\'", 0, "ten valid cases", ""},
	    // With standard input closed, the folder is opened as
	    // descriptor 0.
	    {"cases <&-", 0, "ten valid cases", ""},
#endif
	    {"--help", 0, "usage: gen-check [FOLDER]", ""},
#ifdef _WIN32
	    {"/?", 0, "usage: gen-check [FOLDER]", ""},
	    // A path past the old length limit, joined with '\\' alone.
	    {"\"\\\\?\\" + utf8(scratch.dir() / "cases") + "\"", 0,
	     "ten valid cases", ""},
#endif
	    {"\"\"", 2, "", usage},
	    {"a b", 2, "", usage},
	    {"-x", 2, "", usage},
	    {"--helpx", 2, "", usage},
	    // Like --help but for its dashes: a folder that is not there.
	    {"xxhelp", 2, "",
	     "gen-check: xxhelp: " + std::string(std::strerror(ENOENT)) +
		 line_break},
	    {"--help extra", 2, "", usage},
	    {"--verbose .", 2, "", usage},
	};
	auto seed = [](int) { return time_t{1000}; };
	write_folder(scratch.dir() / "cases", seed);
	write_folder(scratch.dir() / accented, seed);
	fs::remove(scratch.dir() / accented / ".25.in");
	write_folder(scratch.dir() / "gaps", seed);
#ifndef _WIN32
	write_folder(scratch.dir() / "cases\\", seed);
	for (auto &name : twenty_names())
		write_file(scratch.dir() / ("cases\\" + name), "x");
#endif
	fs::remove(scratch.dir() / "gaps" / ".25.in");
#ifndef _WIN32
	for (const std::string &name : {controls, long_controls}) {
		write_folder(scratch.dir() / name, seed);
		fs::remove(scratch.dir() / name / ".25.in");
	}
	// Longer than a path that Linux opens from the root: made and filled
	// from inside the run folder.
	copy_to_long_folder(scratch.dir(), longest, scratch.dir() / "cases");
	copy_to_long_folder(scratch.dir(), shorter, scratch.dir() / "cases");
	write_folder(scratch.root / "faulty", seed);
	write_file(scratch.root / "faulty" / ".21.in", longest_fault);
	copy_to_long_folder(scratch.dir(), faulty_longest,
			    scratch.root / "faulty");
#endif
	for (auto &row : rows) {
		SCOPED_TRACE(row.args.substr(0, 40));
		RunResult r = run_check(scratch.dir(), row.args);
		EXPECT_EQ(r.status, row.status);
		EXPECT_EQ(r.out.substr(0, row.out.size()), row.out);
		EXPECT_EQ(r.out.empty(), row.out.empty());
		EXPECT_EQ(r.err, row.err);
	}
	// The help ends with a line break, as a text does.
	RunResult help = run_check(scratch.dir(), "--help");
	EXPECT_TRUE(help.out.ends_with("cannot be written)." + line_break))
	    << help.out;
}

#ifndef _WIN32
// The letters at each bound of UTF-8's ranges are shown whole, and the
// bytes just past each bound escaped one by one, as is a separator that a
// reader may split lines at: in the name of a folder that is not there.
TEST(GenCheck, ShowsEachLetterWholeAndEscapesTheRest)
{
	struct {
		const char *what, *name, *shown;
	} rows[] = {
	    {"'~'", "~", "~"},
	    {"DEL", "\x7f", "\\x7f"},
	    {"U+0080, a C1 control", "\xc2\x80", "\\xc2\\x80"},
	    {"U+009F, the last C1 control", "\xc2\x9f", "\\xc2\\x9f"},
	    {"U+00A0", "\xc2\xa0", "\xc2\xa0"},
	    {"U+00BF", "\xc2\xbf", "\xc2\xbf"},
	    {"U+07C0", "\xdf\x80", "\xdf\x80"},
	    {"U+07FF", "\xdf\xbf", "\xdf\xbf"},
	    {"U+007F overlong", "\xc1\xbf", "\\xc1\\xbf"},
	    {"a lead byte before 0x7f", "\xc2\x7f", "\\xc2\\x7f"},
	    {"a lead byte before 0xc0", "\xc2\xc0", "\\xc2\\xc0"},
	    {"U+0800", "\xe0\xa0\x80", "\xe0\xa0\x80"},
	    {"U+07FF overlong", "\xe0\x9f\xbf", "\\xe0\\x9f\\xbf"},
	    {"U+D7FF", "\xed\x9f\xbf", "\xed\x9f\xbf"},
	    {"U+D800, a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
	    {"U+E000", "\xee\x80\x80", "\xee\x80\x80"},
	    {"U+FFE5", "\xef\xbf\xa5", "\xef\xbf\xa5"},
	    {"U+FFFF", "\xef\xbf\xbf", "\xef\xbf\xbf"},
	    {"a last byte of 0xc0", "\xef\xbf\xc0", "\\xef\\xbf\\xc0"},
	    {"U+2027", "\xe2\x80\xa7", "\xe2\x80\xa7"},
	    {"U+2028, the line separator", "\xe2\x80\xa8", "\\xe2\\x80\\xa8"},
	    {"U+2029, the paragraph separator", "\xe2\x80\xa9",
	     "\\xe2\\x80\\xa9"},
	    {"U+202A", "\xe2\x80\xaa", "\xe2\x80\xaa"},
	    {"U+2068", "\xe2\x81\xa8", "\xe2\x81\xa8"},
	    {"U+10000", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
	    {"U+FFFF overlong", "\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
	    {"U+40000", "\xf1\x80\x80\x80", "\xf1\x80\x80\x80"},
	    {"U+10FFFF", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
	    {"U+110000", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
	    {"0xf5", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
	    {"a last byte of 0x7f", "\xf0\x90\x80\x7f", "\\xf0\\x90\\x80\\x7f"},
	    {"a letter as a third byte",
	     "\xf0\x90"
	     "A\x80",
	     "\\xf0\\x90"
	     "A\\x80"},
	};
	Scratch scratch;
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		// A tab after each, which no letter may take along.
		RunResult r = run_check(scratch.dir(),
					"'a" + std::string(row.name) + "\tz'");
		EXPECT_EQ(r.err, "gen-check: a" + std::string(row.shown) +
				     "\\x09z: " + std::strerror(ENOENT) + "\n");
		EXPECT_EQ(r.status, 2);
	}
}
#endif

#ifdef _WIN32
// A reason in the system's own words reads as the C library's do, without
// a full stop: here a name that no file can have.
TEST(GenCheck, WordsASystemErrorAsTheCLibraryDoes)
{
	Scratch scratch;
	RunResult r = run_check(scratch.dir(), "\"a*b\"");
	const std::string start = "gen-check: a*b: ";
	EXPECT_EQ(r.err.substr(0, start.size()), start);
	ASSERT_GT(r.err.size(), start.size() + line_break.size());
	EXPECT_NE(r.err[r.err.size() - line_break.size() - 1], '.') << r.err;
	EXPECT_EQ(r.err.substr(r.err.size() - line_break.size()), line_break);
	EXPECT_EQ(r.status, 2);
}
#endif

struct Corruption {
	const char *what;
	const char *file;
	// Edits the file's bytes and returns what gen-check must say of it,
	// after "gen-check: FILE: ".
	std::function<std::string(std::string &)> edit;
};

std::string at(size_t byte, const std::string &rest)
{
	return "byte " + std::to_string(byte) + ": " + rest;
}

const char not_judged_29[] = "; .29.out is not judged against it";

// An answer file's number moved by d, named as wrong beside the right one.
std::function<std::string(std::string &)> answer_moved_by(long long d)
{
	return [d](std::string &s) {
		std::string right = s;
		s = std::to_string(std::stoll(s) + d);
		return "holds " + s + ", the answer is " + right;
	};
}

// The values of the input file s start here.
size_t body(const std::string &s)
{
	return s.find(line_break) + line_break.size();
}

const Corruption corruptions[] = {
    {"missing final space", ".21.in",
     [](std::string &s) {
	     s.pop_back();
	     return at(s.size(), "expected a space after value 100000, found "
				 "the end of the file; .21.out is not judged "
				 "against it");
     }},
    // The same length as .21.in, and alike up to its last byte.
    {"a copy of the case before but for its last space", ".22.in",
     [](std::string &s) {
	     size_t last = s.rfind(' ', s.size() - 2) + 1;
	     s.back() = '7';
	     return at(last,
		       "expected value 100000 at most 1000000000, found " +
			   s.substr(last) +
			   "; .22.out is not judged against it");
     }},
    // The bytes of the valid .21.in before it, and one more.
    {"a NUL byte after a copy of the case before", ".22.in",
     [](std::string &s) {
	     s += '\0';
	     return at(s.size() - 1,
		       "expected the end of the file after value 100000, "
		       "found a NUL byte; .22.out is not judged against it");
     }},
    {"line break at the end", ".22.in",
     [](std::string &s) {
	     s += "\n";
	     return at(s.size() - 1,
		       "expected the end of the file after value 100000, "
		       "found a line break; .22.out is not judged against it");
     }},
    {"CR CR LF after the header", ".23.in",
     [](std::string &s) {
	     size_t end = s.find('\n');
	     size_t cr = s[end - 1] == '\r' ? end - 1 : end;
	     s.replace(cr, end + 1 - cr, "\r\r\n");
	     return at(cr + 1, "expected a line break after the carriage "
			       "return, found a carriage return; .23.out is "
			       "not judged against it");
     }},
    {"value above 1000000000", ".23.in",
     [](std::string &s) {
	     size_t b = body(s);
	     s.replace(b, s.find(' ', b) - b, "1000000001");
	     return at(b, "expected value 1 at most 1000000000, found "
			  "1000000001; .23.out is not judged against it");
     }},
    {"leading zero", ".24.in",
     [](std::string &s) {
	     size_t b = body(s), e = s.find(' ', b);
	     s.insert(b, "0");
	     return at(b, "expected value 1 without a leading zero, found 0" +
			      s.substr(b + 1, e - b) +
			      "; .24.out is not judged against it");
     }},
    {"a sign", ".25.in",
     [](std::string &s) {
	     size_t b = body(s);
	     s.insert(b, "+");
	     return at(b, "expected value 1, found '+'; .25.out is not "
			  "judged against it");
     }},
    {"one value too many", ".26.in",
     [](std::string &s) {
	     s += "7 ";
	     return at(s.size() - 2,
		       "expected the end of the file after value 100000, "
		       "found the digit 7; .26.out is not judged against it");
     }},
    {"one value too few", ".27.in",
     [](std::string &s) {
	     s.erase(s.rfind(' ', s.size() - 2) + 1);
	     return at(s.size(), "expected value 100000, found the end of the "
				 "file; .27.out is not judged against it");
     }},
    {"two spaces", ".28.in",
     [](std::string &s) {
	     size_t space = s.find(' ', body(s));
	     s.insert(space, " ");
	     return at(space + 1, "expected value 2, found a space; .28.out "
				  "is not judged against it");
     }},
    {"wrong N", ".29.in",
     [](std::string &s) {
	     s.replace(0, 6, "99999");
	     return "byte 0: expected N = 100000, found 99999" +
		    std::string(not_judged_29);
     }},
    // The same length as .21.in, and alike after its first byte.
    {"N of 200000", ".22.in",
     [](std::string &s) {
	     s[0] = '2';
	     return "byte 0: expected N = 100000, found 200000; .22.out is "
		    "not judged against it";
     }},
    {"NUL byte", ".29.in",
     [](std::string &s) {
	     // In the first value of two digits or more.
	     size_t v = body(s);
	     while (s.find(' ', v) - v < 2)
		     v = s.find(' ', v) + 1;
	     long long index = 1;
	     for (size_t i = body(s); i < v; i++)
		     index += s[i] == ' ';
	     s[v + 1] = '\0';
	     return at(v + 1, "expected a space after value " +
				  std::to_string(index) + ", found a NUL byte" +
				  not_judged_29);
     }},
    {"truncated file", ".29.in",
     [](std::string &s) {
	     s.erase(s.find(' ', s.size() / 2) + 1);
	     long long index = 1;
	     for (size_t i = body(s); i < s.size(); i++)
		     index += s[i] == ' ';
	     return at(s.size(), "expected value " + std::to_string(index) +
				     ", found the end of the file" +
				     not_judged_29);
     }},
    // The longest fault of all, whole.
    {"one byte more than the largest valid file", ".29.in",
     [](std::string &s) {
	     s = largest_input() + "\r";
	     return at(s.size() - 1,
		       "expected the end of the file after value 100000, "
		       "found a carriage return" +
			   std::string(not_judged_29));
     }},
    // Cut where the read stops: the digits shown say that it goes on.
    {"a last value of 13 digits in the largest file", ".29.in",
     [](std::string &s) {
	     s = largest_input("\r\n", 99999);
	     size_t last = s.size();
	     s += "1000000000000 ";
	     return at(last, "expected value 100000 at most 1000000000, found "
			     "100000000000..." +
				 std::string(not_judged_29));
     }},
    {"far longer than the largest valid file", ".29.in",
     [](std::string &s) {
	     s = largest_input();
	     size_t end = s.size();
	     s += std::string(4096, '7');
	     return at(end, "expected the end of the file after value 100000, "
			    "found the digit 7" +
				std::string(not_judged_29));
     }},
    // As long as the valid .21.in before it: no bytes kept of that one
    // may stand in for it.
    {"NUL bytes as long as the file before", ".22.in",
     [](std::string &s) {
	     s.assign(s.size(), '\0');
	     return at(0, "expected N, found a NUL byte; .22.out is not judged "
			  "against it");
     }},
    {"empty first input file", ".21.in",
     [](std::string &s) {
	     s.clear();
	     return at(0, "expected N, found the end of the file; .21.out is "
			  "not judged against it");
     }},
    {"empty input file", ".23.in",
     [](std::string &s) {
	     s.clear();
	     return at(0, "expected N, found the end of the file; .23.out is "
			  "not judged against it");
     }},
    {"answer off by one", ".30.out", answer_moved_by(1)},
    {"answer one below", ".30.out", answer_moved_by(-1)},
    {"answer with a line break after it", ".30.out",
     [](std::string &s) {
	     s += line_break;
	     return at(s.size() - line_break.size(),
		       "expected the end of the file after the answer, found " +
			   std::string(line_break == "\n" ? "a line break"
							  : "a carriage "
							    "return"));
     }},
    // Longer than gen-check reads of an answer file.
    {"answer of 20 digits", ".30.out",
     [](std::string &s) {
	     s = "12345678901234567890";
	     return at(0, "expected the answer at most 1000000000, found "
			  "123456789012...");
     }},
    {"empty answer file", ".30.out",
     [](std::string &s) {
	     s.clear();
	     return at(0, "expected the answer, found the end of the file");
     }},
    {"answer with a leading zero", ".30.out",
     [](std::string &s) {
	     s = "0" + s;
	     return at(0, "expected the answer without a leading zero, "
			  "found " +
			      s);
     }},
};

void PrintTo(const Corruption &c, std::ostream *os)
{
	*os << c.what;
}

class Corrupted : public testing::TestWithParam<Corruption>
{
};

// One file edited in a folder of valid ones: that file alone is named, in
// one line, and the status is 1.
TEST_P(Corrupted, NamesThatFileAlone)
{
	const Corruption &c = GetParam();
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	fs::path p = scratch.dir() / c.file;
	std::string bytes = slurp(p);
	std::string said = c.edit(bytes);
	write_file(p, bytes);
	RunResult r = run_check(scratch.dir());
	EXPECT_EQ(r.err, "gen-check: " + std::string(c.file) + ": " + said +
			     line_break);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Corrupted, testing::ValuesIn(corruptions),
    [](const testing::TestParamInfo<Corruption> &param) {
	    std::string id;
	    for (const char *p = param.param.what; *p != '\0'; p++)
		    if (std::isalnum(static_cast<unsigned char>(*p)))
			    id += *p;
	    return id;
    });

// Faults that are not an edit of one file's bytes.
TEST(GenCheck, NamesAMissingFileAndAStaleAnswer)
{
	Scratch scratch;
	// Cases 26 and 29 of another second: their answers, not judged, are
	// not 21's.
	write_folder(scratch.dir(), [](int k) {
		return static_cast<time_t>(k == 26 || k == 29 ? 2000 : 1000);
	});
	ASSERT_NE(slurp(scratch.dir() / ".29.out"),
		  slurp(scratch.dir() / ".21.out"));
	// A missing answer file is named beside its missing input file.
	fs::remove(scratch.dir() / ".22.in");
	fs::remove(scratch.dir() / ".22.out");
	fs::remove(scratch.dir() / ".24.out");
	fs::remove(scratch.dir() / ".26.in");
	// M of 0 leaves an answer of 0: the old one no longer holds.
	fs::path in = scratch.dir() / ".28.in";
	std::string bytes = slurp(in);
	size_t space = bytes.find(' ');
	bytes.replace(space + 1, bytes.find(line_break) - space - 1, "0");
	write_file(in, bytes);
	std::string old = slurp(scratch.dir() / ".28.out");
	ASSERT_NE(old, "0");
	// Worded afresh after the faults before it.
	write_file(scratch.dir() / ".29.in", "");
	// 30 follows the valid 28, not 21 whose numbers it has: it joins 21
	// by its values, and its answer is judged against 21's.
	std::string answer = slurp(scratch.dir() / ".30.out");
	write_file(scratch.dir() / ".30.out",
		   std::to_string(std::stoll(answer) + 1));

	RunResult r = run_check(scratch.dir());
	EXPECT_EQ(
	    r.err,
	    "gen-check: .22.in: " + std::string(std::strerror(ENOENT)) +
		"; .22.out is not judged against it" + line_break +
		"gen-check: .22.out: " + std::strerror(ENOENT) + line_break +
		"gen-check: .24.out: " + std::strerror(ENOENT) + line_break +
		"gen-check: .26.in: " + std::strerror(ENOENT) +
		"; .26.out is not judged against it" + line_break +
		"gen-check: .28.out: holds " + old + ", the answer is 0" +
		line_break +
		"gen-check: .29.in: byte 0: expected N, found the "
		"end of the file; .29.out is not judged against "
		"it" +
		line_break + "gen-check: .30.out: holds " +
		std::to_string(std::stoll(answer) + 1) + ", the answer is " +
		answer + line_break);
	EXPECT_EQ(r.status, 1);
}

// Two identical faulty input files: both named, as if each were alone,
// and neither answer judged.
TEST(GenCheck, NamesEachOfTwoIdenticalFaultyInputFiles)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	std::string bytes = slurp(scratch.dir() / ".21.in");
	size_t b = bytes.find(line_break) + line_break.size();
	bytes.insert(b, "+");
	write_file(scratch.dir() / ".21.in", bytes);
	write_file(scratch.dir() / ".22.in", bytes);
	std::string said =
	    ": byte " + std::to_string(b) + ": expected value 1, found '+'; ";
	RunResult r = run_check(scratch.dir());
	EXPECT_EQ(r.err, "gen-check: .21.in" + said +
			     ".21.out is not judged against it" + line_break +
			     "gen-check: .22.in" + said +
			     ".22.out is not judged against it" + line_break);
	EXPECT_EQ(r.status, 1);
}

// What is not a regular file is named, not read: nothing waits for a FIFO
// or reads a device, under a time limit here so that a regression fails
// instead of hanging.
TEST(GenCheck, NamesWhatIsNotARegularFile)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	fs::remove(scratch.dir() / ".25.in");
	fs::create_directory(scratch.dir() / ".25.in");
	std::string want =
	    "gen-check: .25.in: " + std::string(std::strerror(EISDIR)) +
	    "; .25.out is not judged against it" + line_break;
	RunOptions o = {.program = GEN_CHECK_PATH};
#ifndef _WIN32
	fs::remove(scratch.dir() / ".23.in");
	fs::create_symlink("/dev/zero", scratch.dir() / ".23.in");
	fs::path fifo = scratch.dir() / ".27.out";
	fs::remove(fifo);
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// A writer that waits for a reader is left waiting.
	pid_t writer = start_fifo_writer(fifo);
	Reaped reaped = {writer};
	ASSERT_TRUE(waits_in_open(writer)) << "the writer never waited";
	fs::remove(scratch.dir() / ".29.out");
	ASSERT_NO_FATAL_FAILURE(make_socket(scratch.dir(), ".29.out"));
	want = "gen-check: .23.in: not a regular file; .23.out is not judged "
	       "against it\n" +
	       want + "gen-check: .27.out: not a regular file\n" +
	       "gen-check: .29.out: not a regular file\n";
#endif
	RunResult r = run_program(scratch.dir(), o);
	EXPECT_EQ(r.err, want);
	EXPECT_EQ(r.status, 1);
#ifndef _WIN32
	ASSERT_TRUE(waits_in_open(writer)) << "the writer no longer waits";
	// Its data arrive whole at the reader that comes next.
	int fd = open(fifo.c_str(), O_RDONLY);
	char got[16] = "";
	EXPECT_EQ(read(fd, got, sizeof got), 5);
	close(fd);
	EXPECT_STREQ(got, "whole");
	int status = -1;
	EXPECT_EQ(waitpid(writer, &status, 0), writer);
	reaped.pid = 0;
	EXPECT_EQ(status, 0);
#endif
}

#ifndef _WIN32
// A link is followed to the file it names.  A link to nothing is a missing
// file; a loop of links is trouble, which no missing file explains.
TEST(GenCheck, FollowsLinks)
{
	Scratch scratch;
	fs::path kept = scratch.root / "kept";
	write_folder(kept, [](int) { return time_t{1000}; });
	for (auto &name : twenty_names())
		fs::create_symlink(kept / name, scratch.dir() / name);
	expect_valid(scratch.dir(), crlf_words +
					"; 1 distinct: "
					"21=22=23=24=25=26=27=28=29=30");

	fs::remove(scratch.dir() / ".22.in");
	fs::create_symlink(".22.in", scratch.dir() / ".22.in");
	fs::remove(scratch.dir() / ".24.out");
	fs::create_symlink("nowhere", scratch.dir() / ".24.out");
	RunResult r = run_check(scratch.dir());
	EXPECT_EQ(r.err,
		  "gen-check: .22.in: " + std::string(std::strerror(ELOOP)) +
		      "; .22.out is not judged against it\n"
		      "gen-check: .24.out: " +
		      std::strerror(ENOENT) + "\n");
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.status, 2);

	// A link through a file proves the file missing, as a link to
	// nothing does.
	fs::remove(scratch.dir() / ".22.in");
	fs::create_symlink(kept / ".22.in", scratch.dir() / ".22.in");
	fs::remove(scratch.dir() / ".25.in");
	fs::create_symlink(".21.out/x", scratch.dir() / ".25.in");
	r = run_check(scratch.dir());
	EXPECT_EQ(r.err,
		  "gen-check: .24.out: " + std::string(std::strerror(ENOENT)) +
		      "\ngen-check: .25.in: " + std::strerror(ENOTDIR) +
		      "; .25.out is not judged against it\n");
	EXPECT_EQ(r.status, 1);

	// A link to the folder is the folder.
	fs::create_symlink(kept, scratch.dir() / "caselink");
	r = run_check(scratch.dir(), "caselink");
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.out.rfind("ten valid cases", 0), 0u) << r.out;
	EXPECT_EQ(r.status, 0);
}

// A case file of 2 GiB or more, past what a 32-bit offset holds, is read
// as far as a valid one may go and named by the byte fault, as any longer
// file is.  Sparse, so that it takes no room.
TEST(GenCheck, NamesACaseFileOf2GiBByItsBytes)
{
	std::string why = no_file_of(std::uintmax_t{3} << 30);
	if (!why.empty())
		GTEST_SKIP() << why;
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	std::uintmax_t in = fs::file_size(scratch.dir() / ".21.in"),
		       out = fs::file_size(scratch.dir() / ".22.out");
	fs::resize_file(scratch.dir() / ".21.in", std::uintmax_t{1} << 31);
	fs::resize_file(scratch.dir() / ".22.out", std::uintmax_t{3} << 30);
	RunResult r = run_check(scratch.dir());
	EXPECT_EQ(r.err, "gen-check: .21.in: byte " + std::to_string(in) +
			     ": expected the end of the file after value "
			     "100000, found a NUL byte; .21.out is not judged "
			     "against it\n"
			     "gen-check: .22.out: byte " +
			     std::to_string(out) +
			     ": expected the end of the file after the "
			     "answer, found a NUL byte\n");
	EXPECT_EQ(r.status, 1);
}

// Reads that return a few bytes each, as they may on a network file
// system, add up to the whole file.
TEST(GenCheck, ReadsAFileInShortReads)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int k) {
		return static_cast<time_t>(k < 25 ? 1000 : 2000);
	});
	fs::path mark = scratch.root / "cut-short";
	RunResult r = run_program(
	    scratch.dir(),
	    {.wrapper = preloading(SHORT_READS_PATH,
				   "SHORT_READS_MARK=\"" + utf8(mark) + "\""),
	     .program = GEN_CHECK_PATH});
	EXPECT_TRUE(fs::exists(mark)) << "no read was cut short";
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.out, "ten valid cases, line breaks " + crlf_words +
			     "; 2 distinct: 21=22=23=24, 25=26=27=28=29=30; " +
			     run_words(scratch.dir()) + "\n");
	EXPECT_EQ(r.status, 0);

	// A file longer than is read: the last read is cut to the room left,
	// two bytes past the longest valid file, so that all the reads
	// together return no more than that of it.
	std::string longer = largest_input("\n");
	size_t end = longer.size();
	longer += std::string(100, '7');
	write_file(scratch.dir() / ".30.in", longer);
	size_t room = largest_input().size() + 2, want_total = room;
	for (auto &name : twenty_names())
		if (name != ".30.in")
			want_total += fs::file_size(scratch.dir() / name);
	fs::path total = scratch.root / "total";
	r = run_program(
	    scratch.dir(),
	    {.wrapper = preloading(SHORT_READS_PATH,
				   "SHORT_READS_TOTAL=\"" + utf8(total) + "\""),
	     .program = GEN_CHECK_PATH});
	EXPECT_EQ(slurp(total), std::to_string(want_total));
	EXPECT_EQ(r.err, "gen-check: .30.in: byte " + std::to_string(end) +
			     ": expected the end of the file after value "
			     "100000, found the digit 7; .30.out is not judged "
			     "against it\n");
	EXPECT_EQ(r.status, 1);
}

// gen-check on a folder of valid cases, with .25.in swapped for the file
// with between its look and its open by the preloaded shim, which env
// tells more, and run by runner, which the shim is not preloaded into:
// .25.in alone is named, as what reason says.
void expect_swapped_in_named(const Scratch &scratch, const fs::path &with,
			     const std::string &env,
			     const std::string &runner = "",
			     const std::string &reason = "not a regular file")
{
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	RunResult r = run_program(
	    scratch.dir(),
	    {.wrapper = runner + preloading(SWAP_AT_STAT_PATH,
					    "SWAP_PATH=.25.in SWAP_WITH=\"" +
						utf8(with) + "\" " + env),
	     .program = GEN_CHECK_PATH});
	EXPECT_EQ(r.err, "gen-check: .25.in: " + reason +
			     "; .25.out is not judged against it\n");
	EXPECT_EQ(r.status, 1);
}

// A folder put in a regular file's place after the look is named as a
// folder, as one there at the look is.
TEST(GenCheck, NamesAFolderSwappedInAfterTheLook)
{
	Scratch scratch;
	fs::path folder = scratch.root / "folder";
	fs::create_directory(folder);
	expect_swapped_in_named(scratch, folder,
				"SWAP_AWAY=\"" + utf8(scratch.root / "away") +
				    "\"",
				"", std::strerror(EISDIR));
	EXPECT_TRUE(fs::is_directory(scratch.dir() / ".25.in"))
	    << "never swapped";
}

// A check is of the folder that it was given: renamed away during the
// check, with another folder put in its name, it goes on in the first.
// Here the first has five wrong answers from .26.out on, and the second
// is valid.
TEST(GenCheck, ChecksTheFolderFirstOpenedWhenItIsMoved)
{
	Scratch scratch;
	fs::path first = scratch.dir() / "A", second = scratch.dir() / "B";
	write_folder(first, [](int) { return time_t{1000}; });
	write_folder(second, [](int) { return time_t{2000}; });
	std::string want;
	for (int k = 26; k <= 30; k++) {
		write_file(first / case_file(k, "out"), "0");
		want += "gen-check: A/" + case_file(k, "out") +
			": holds 0, the answer is " +
			pinned_bytes(case_file(k, "out"), 1000) + "\n";
	}
	RunResult r =
	    run_program(scratch.dir(),
			{.wrapper = preloading(SWAP_AT_STAT_PATH,
					       "SWAP_AT=.26.in SWAP_PATH=A "
					       "SWAP_AWAY=A.old SWAP_WITH=B"),
			 .args = "A",
			 .program = GEN_CHECK_PATH});
	EXPECT_TRUE(fs::exists(scratch.dir() / "A.old")) << "never moved";
	EXPECT_EQ(r.err, want);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.status, 1);
}

// A FIFO put in a regular file's place between gen-check's look and its
// open is opened without waiting, named, not read, and closed.
TEST(GenCheck, NamesAFifoSwappedInAfterTheLook)
{
	Scratch scratch;
	fs::path fifo = scratch.root / "fifo",
		 left_open = scratch.root / "left-open";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	expect_swapped_in_named(scratch, fifo,
				"SWAP_LEFT_OPEN=\"" + utf8(left_open) + "\"");
	EXPECT_TRUE(fs::is_fifo(scratch.dir() / ".25.in")) << "never swapped";
	EXPECT_FALSE(fs::exists(left_open)) << "the FIFO was left open";
}

// A terminal put in a regular file's place after the look is named, and
// does not become the controlling terminal of gen-check, which setsid
// leaves without one: the shim sees at exit whether it has one.
TEST(GenCheck, ATerminalSwappedInStaysNoControllingTerminal)
{
	if (std::system("command -v setsid >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "setsid (util-linux) is not installed";
	int master = posix_openpt(O_RDWR | O_NOCTTY);
	if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
		GTEST_SKIP() << "no pseudo-terminal can be had here";
	Scratch scratch;
	fs::path terminal = scratch.root / "terminal",
		 mark = scratch.root / "has-a-terminal";
	fs::create_symlink(ptsname(master), terminal);
	expect_swapped_in_named(scratch, terminal,
				"SWAP_TERMINAL=\"" + utf8(mark) + "\"",
				"setsid -w ");
	close(master);
	EXPECT_TRUE(fs::is_symlink(scratch.dir() / ".25.in"))
	    << "never swapped";
	EXPECT_FALSE(fs::exists(mark)) << "the terminal became gen-check's";
}

// Each case file is closed once read: the twenty fit in one descriptor
// beside the standard three and the folder's, which are all that
// gen-check is left with, and no more is to be had.
TEST(GenCheck, ClosesEachFile)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int k) {
		return static_cast<time_t>(k < 25 ? 1000 : 2000);
	});
	fs::path out = scratch.root / "stdout.txt",
		 err = scratch.root / "stderr.txt";
	int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	ASSERT_TRUE(o >= 0 && e >= 0);
	pid_t pid = start_in(scratch.dir(), GEN_CHECK_PATH, o, e, [] {
		// What the test's own runner left open is not gen-check's.
		rlimit had;
		getrlimit(RLIMIT_NOFILE, &had);
		for (rlim_t fd = 3; fd < had.rlim_cur && fd < 65536; fd++)
			close(static_cast<int>(fd));
		rlimit five = {5, 5};
		return setrlimit(RLIMIT_NOFILE, &five) == 0;
	});
	Reaped reaped = {pid};
	close(o);
	close(e);
	int status = -1;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	reaped.pid = 0;
	EXPECT_EQ(slurp(err), "");
	EXPECT_NE(slurp(out), "");
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A success or a usage that cannot be written is trouble, not a success.
TEST(GenCheck, OutputThatCannotBeWrittenIsTrouble)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	struct {
		const char *wrapper, *redirect;
		int reason;
	} outputs[] = {
	    {"", "> /dev/full", ENOSPC},
	    {"", ">&-", EBADF},
	    // Line-buffered, printf meets the failure before the flush.  The
	    // sanitizers' run-time must allow stdbuf's library before it.
	    {"ASAN_OPTIONS=verify_asan_link_order=0 stdbuf -oL", "> /dev/full",
	     ENOSPC},
	};
	// stdbuf preloads a library of its own word size, which a program
	// of another, as a 32-bit build on a 64-bit host, cannot load.
	bool stdbuf_fits =
	    std::system(sizeof(void *) == 8
			    ? "od -An -tx1 -j4 -N1 \"$(command -v stdbuf)\" "
			      "| grep -qx ' 02'"
			    : "od -An -tx1 -j4 -N1 \"$(command -v stdbuf)\" "
			      "| grep -qx ' 01'") == 0;
	for (auto &output : outputs)
		for (const char *args : {"", "--help"}) {
			SCOPED_TRACE(std::string(output.wrapper) + " " +
				     output.redirect + " " + args);
			if (std::strstr(output.wrapper, "stdbuf") != nullptr &&
			    !stdbuf_fits) {
				std::printf("row skipped: stdbuf is not of "
					    "this build's word size\n");
				continue;
			}
			RunResult r = run_program(
			    scratch.dir(), {.wrapper = output.wrapper,
					    .args = args,
					    .stdout_redirect = output.redirect,
					    .program = GEN_CHECK_PATH});
			EXPECT_EQ(r.err, "gen-check: standard output: " +
					     std::string(
						 std::strerror(output.reason)) +
					     "\n");
			EXPECT_EQ(r.status, 2);
		}
}

// A closed pipe ends gen-check by SIGPIPE, as it ends other tools, without
// a word; with SIGPIPE ignored, the write fails and that is trouble.
TEST(GenCheck, AClosedPipeEndsItAsOtherTools)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	for (bool ignored : {false, true}) {
		SCOPED_TRACE(ignored ? "SIGPIPE ignored"
				     : "SIGPIPE by default");
		fs::path err = scratch.root / "stderr.txt";
		int fds[2];
		ASSERT_EQ(pipe(fds), 0);
		close(fds[0]);
		int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		ASSERT_GE(e, 0);
		pid_t pid = start_in(
		    scratch.dir(), GEN_CHECK_PATH, fds[1], e, [ignored] {
			    return signal(SIGPIPE,
					  ignored ? SIG_IGN : SIG_DFL) !=
				   SIG_ERR;
		    });
		Reaped reaped = {pid};
		close(e);
		close(fds[1]);
		int status = -1;
		ASSERT_EQ(waitpid(pid, &status, 0), pid);
		reaped.pid = 0;
		if (ignored) {
			ASSERT_TRUE(WIFEXITED(status)) << status;
			EXPECT_EQ(WEXITSTATUS(status), 2);
			EXPECT_EQ(slurp(err),
				  "gen-check: standard output: " +
				      std::string(std::strerror(EPIPE)) + "\n");
		} else {
			ASSERT_TRUE(WIFSIGNALED(status)) << status;
			EXPECT_EQ(WTERMSIG(status), SIGPIPE);
			EXPECT_EQ(slurp(err), "");
		}
	}
}

// Case files and a folder that no one may write, as a copy from a read-
// only medium, are read as they are; so are those of a folder that may be
// searched and not listed.  Root may do either anyway, so root runs
// gen-check as the user nobody.
TEST(GenCheck, ReadsCaseFilesNoOneMayWrite)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	for (auto &name : twenty_names())
		fs::permissions(scratch.dir() / name,
				fs::perms::owner_read | fs::perms::group_read |
				    fs::perms::others_read);
	std::string as_nobody;
	if (geteuid() == 0) {
		as_nobody =
		    "setpriv --reuid=65534 --regid=65534 --clear-groups";
		if (std::system((as_nobody + " test -r \"" +
				 utf8(scratch.dir() / ".21.in") + "\"")
				    .c_str()) != 0)
			GTEST_SKIP() << "root cannot run gen-check as nobody "
					"(setpriv, util-linux) in this folder";
	}
	// In a folder that may be listed, and in one that may only be
	// searched, given by name and as the current folder.
	const fs::perms listed = fs::perms::owner_read | fs::perms::owner_exec |
				 fs::perms::others_read |
				 fs::perms::others_exec,
			searched =
			    fs::perms::owner_exec | fs::perms::others_exec;
	for (fs::perms folder : {listed, searched})
		for (const char *args : {"", "../run"}) {
			SCOPED_TRACE(std::string(folder == listed
						     ? "listed"
						     : "searched") +
				     " folder, named \"" + args + "\"");
			fs::permissions(scratch.dir(), folder);
			RunResult r = run_program(scratch.dir(),
						  {.wrapper = as_nobody,
						   .args = args,
						   .program = GEN_CHECK_PATH});
			fs::permissions(scratch.dir(), fs::perms::owner_all);
			EXPECT_EQ(r.err, "");
			EXPECT_EQ(r.out.substr(0, 16), "ten valid cases,");
			EXPECT_EQ(r.status, 0);
		}
}

// What root may read anyway.  A file that cannot be read is trouble, and
// outweighs faults beside it: a folder named like a case file, named as a
// folder whatever its rights, and a missing file.  A current folder that
// cannot be searched is named ".".
TEST(GenCheck, NamesWhatItMayNotRead)
{
	if (geteuid() == 0)
		GTEST_SKIP() << "root reads what its rights forbid; the "
				"unprivileged run of the suite runs this";
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	fs::permissions(scratch.dir() / ".21.out", fs::perms::none);
	fs::path in = scratch.dir() / ".25.in";
	fs::remove(in);
	fs::create_directory(in);
	fs::permissions(in, fs::perms::none);
	fs::remove(scratch.dir() / ".26.in");
	RunResult r = run_check(scratch.dir());
	fs::permissions(in, fs::perms::owner_all);
	EXPECT_EQ(
	    r.err,
	    "gen-check: .21.out: " + std::string(std::strerror(EACCES)) +
		"\ngen-check: .25.in: " + std::strerror(EISDIR) +
		"; .25.out is not judged against it\ngen-check: .26.in: " +
		std::strerror(ENOENT) + "; .26.out is not judged against it\n");
	EXPECT_EQ(r.status, 2);

	r = run_program(scratch.dir(), {.wrapper = "chmod a-x . &&",
					.program = GEN_CHECK_PATH});
	fs::permissions(scratch.dir(), fs::perms::owner_all);
	EXPECT_EQ(r.err,
		  "gen-check: .: " + std::string(std::strerror(EACCES)) + "\n");
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.status, 2);

	// A folder that may be listed and not searched is named alone, with
	// the reason its files cannot be reached.
	fs::path listed = scratch.dir() / "listed";
	write_folder(listed, [](int) { return time_t{1000}; });
	fs::permissions(listed, fs::perms::owner_read | fs::perms::owner_write);
	r = run_check(scratch.dir(), "listed");
	EXPECT_EQ(r.err, "gen-check: listed: " +
			     std::string(std::strerror(EACCES)) + "\n");
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.status, 2);
}
#endif

} // namespace
