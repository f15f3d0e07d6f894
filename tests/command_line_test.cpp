// gen-check's command line: a folder as the host names it, the usage and
// the help, names shown whole in messages, and output that cannot be
// written.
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

// gen-check run in dir with args: its status, and what each output holds.
struct Row {
	std::string args;
	int status;
	std::string out, err; // out: its start alone
};

void expect_rows(const fs::path &dir, const std::vector<Row> &rows)
{
	for (auto &row : rows) {
		SCOPED_TRACE(row.args.substr(0, 40));
		RunResult r = run_check(dir, row.args);
		EXPECT_EQ(r.status, row.status);
		EXPECT_EQ(r.out.substr(0, row.out.size()), row.out);
		EXPECT_EQ(r.out.empty(), row.out.empty());
		EXPECT_EQ(r.err, row.err);
	}
}

// How a folder is named on the command line.
TEST(GenCheck, TakesTheFolderAsTheHostNamesIt)
{
#ifdef _WIN32
	const std::string sep = "\\";
#else
	const std::string sep = "/";
#endif
	Scratch scratch;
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
	const std::vector<Row> rows = {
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
#ifdef _WIN32
	    // A path past the old length limit, joined with '\\' alone.
	    {"\"\\\\?\\" + utf8(scratch.dir() / "cases") + "\"", 0,
	     "ten valid cases", ""},
#endif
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
	expect_rows(scratch.dir(), rows);
}

// The usage and the help: what is an option, what is a folder, and what
// is neither.
TEST(GenCheck, TellsTheHelpFromAUsageErrorAndAFolder)
{
	Scratch scratch;
	const std::string usage = "usage: gen-check [FOLDER]" + line_break;
	const std::vector<Row> rows = {
	    {"--help", 0, "usage: gen-check [FOLDER]", ""},
#ifdef _WIN32
	    {"/?", 0, "usage: gen-check [FOLDER]", ""},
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
	expect_rows(scratch.dir(), rows);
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

#ifndef _WIN32
// A success or a usage that cannot be written is trouble, not a success.
TEST(GenCheck, OutputThatCannotBeWrittenIsTrouble)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	// stdbuf preloads a library of its own word size, which a program
	// of another, as a 32-bit build on a 64-bit host, cannot load.
	// The ELF class byte: 1 for 32 bits, 2 for 64.
	const std::string elf_class = sizeof(void *) == 8 ? "02" : "01";
	bool stdbuf_fits =
	    std::system(("od -An -tx1 -j4 -N1 \"$(command -v stdbuf)\" | "
			 "grep -qx ' " +
			 elf_class + "'")
			    .c_str()) == 0;
	const struct {
		std::string wrapper, redirect;
		int reason;
		std::string cannot_run = ""; // why the row cannot run here
	} outputs[] = {
	    {"", "> /dev/full", ENOSPC},
	    {"", ">&-", EBADF},
	    // Line-buffered, printf meets the failure before the flush.  The
	    // sanitizers' run-time must allow stdbuf's library before it.
	    {"ASAN_OPTIONS=verify_asan_link_order=0 stdbuf -oL", "> /dev/full",
	     ENOSPC,
	     stdbuf_fits ? "" : "stdbuf is not of this build's word size"},
	    // Named with the system's own reason, whichever it is.
	    {tracing("/dev/null",
		     "-e trace=write -e inject=write:error=EPERM:when=1"),
	     "", EPERM, strace_unusable()},
	};
	for (auto &output : outputs)
		for (const char *args : {"", "--help"}) {
			SCOPED_TRACE(output.wrapper + " " + output.redirect +
				     " " + args);
			if (!output.cannot_run.empty()) {
				std::printf("row skipped: %s\n",
					    output.cannot_run.c_str());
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
			EXPECT_EQ(r.out, "");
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
#endif

} // namespace
