// Makes each step of writing each case file fail in turn, by syscall fault
// injection under strace, and checks that exactly that file is named and
// every other file is still exact.  POSIX only.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"

namespace
{

// The nth call of syscall on a file ends as action says, in strace's words.
struct Injection {
	std::string syscall, action;
	int nth;
};

struct Step {
	const char *what;
	const char *syscall;
	const char *errno_name; // as strace spells it
	int err;
	int when; // which call of the syscall on the file fails
	bool input_only;
	// A later call that fails too, whose reason is not the one named.
	Injection then = {};
};

// An input file is written in several calls, an answer file in one.
const Step steps[] = {
    {"open", "openat", "EACCES", EACCES, 1, false},
    {"open refused", "openat", "EPERM", EPERM, 1, false},
    {"first write", "write", "ENOSPC", ENOSPC, 1, false},
    {"later write", "write", "EIO", EIO, 3, true},
    {"close", "close", "EDQUOT", EDQUOT, 1, false},
    {"first write, then close",
     "write",
     "ENOSPC",
     ENOSPC,
     1,
     false,
     {"close", "error=EIO", 1}},
};

// Skips where strace cannot run.
class FaultInjection : public testing::Test
{
      protected:
	void SetUp() override
	{
		std::string why = strace_unusable();
		if (!why.empty())
			GTEST_SKIP() << why;
	}
};

// strace's options that make each injection happen on the case file name
// in dir, with the trace written to log.  An open is matched by the name
// as given, a read, write or close by the absolute path of its
// descriptor's file.  A sanitized program's leak check cannot run under a
// tracer.
std::string inject(const fs::path &dir, const std::string &name,
		   const std::vector<Injection> &faults,
		   const std::string &log = "/dev/null")
{
	// strace resolves a name that exists already, and says so: the
	// absolute path alone then matches every call.
	std::string relative =
	    fs::exists(dir / name) ? "" : " -P \"" + name + "\"";
	std::string trace, injections;
	for (const Injection &f : faults) {
		trace += (trace.empty() ? "" : ",") + f.syscall;
		injections += " -e inject=" + f.syscall + ":" + f.action +
			      ":when=" + std::to_string(f.nth);
	}
	return tracing(log, relative + " -P \"" + utf8(dir / name) +
				"\" -e trace=" + trace + injections);
}

class CaseFileFaults : public FaultInjection,
		       public testing::WithParamInterface<std::string>
{
};

TEST_P(CaseFileFaults, EachStepFailsAloneAndIsNamed)
{
	const std::string &name = GetParam();
	bool input = name.substr(name.size() - 3) == ".in";
	for (const Step &s : steps) {
		if (s.input_only && !input)
			continue;
		SCOPED_TRACE(name + ": " + s.what + " fails with " +
			     s.errno_name);
		Scratch scratch;
		std::vector<Injection> faults = {
		    {s.syscall, std::string("error=") + s.errno_name, s.when}};
		if (!s.then.syscall.empty())
			faults.push_back(s.then);
		PinnedRun run = timed_run(
		    scratch, {.wrapper = inject(scratch.dir(), name, faults)});
		expect_named_alone(scratch.dir(), run,
				   "gen: " + name + ": " +
				       std::strerror(s.err) + line_break,
				   {name});
	}
}

// After a write fails, nothing more reaches the file: the trace of its
// writes ends at the one that failed.
TEST_F(FaultInjection, NothingReachesAFileAfterItsFirstError)
{
	Scratch scratch;
	fs::path log = scratch.root / "writes.txt";
	PinnedRun run =
	    timed_run(scratch, {.wrapper = inject(scratch.dir(), ".25.in",
						  {{"write", "error=EIO", 3}},
						  utf8(log))});
	EXPECT_EQ(run.result.status, 1);
	std::istringstream trace(slurp(log));
	std::vector<std::string> writes;
	for (std::string line; std::getline(trace, line);)
		if (line.rfind("write(", 0) == 0)
			writes.push_back(line);
	ASSERT_EQ(writes.size(), 3u) << slurp(log);
	EXPECT_NE(writes[2].find("EIO"), std::string::npos) << writes[2];
	expect_files_pinned(scratch.dir(), run, {".25.in"});
}

// With standard error closed, each case file gets its descriptor in turn: a
// message written before its file's close would land in the file.
TEST_F(FaultInjection, AMessageNeverLandsInACaseFile)
{
	Scratch scratch;
	PinnedRun run =
	    timed_run(scratch, {.wrapper = inject(scratch.dir(), ".25.in",
						  {{"write", "error=EIO", 3}}),
				.stderr_redirect = "2>&-"});
	EXPECT_EQ(run.result.status, 1);
	std::string got = slurp(scratch.dir() / ".25.in");
	time_t seed = case_seeds(run, exact_but(scratch.dir(), {".25.in"}))[4];
	const std::string &want = pinned_bytes(".25.in", seed);
	EXPECT_LT(got.size(), want.size());
	EXPECT_EQ(got, want.substr(0, got.size()))
	    << "not what its first writes hold";
	expect_files_pinned(scratch.dir(), run, {".25.in"});
}

// A case's answer file is opened only once its input file is complete, and
// later cases have not begun: killed at that open, the run leaves the input
// file exact and no answer file.
TEST_F(FaultInjection, KilledAtTheOpenOfAnAnswerFile)
{
	for (int k : {21, 25, 30}) {
		SCOPED_TRACE("case " + std::to_string(k));
		Scratch scratch;
		std::string out = case_file(k, "out");
		PinnedRun run = timed_run(
		    scratch,
		    {.wrapper = inject(scratch.dir(), out,
				       {{"openat", "signal=KILL", 1}})});
		EXPECT_NE(run.result.status, 0);
		// The shell may say "Killed"; gen itself said nothing.
		EXPECT_EQ(run.result.err.find("gen:"), std::string::npos)
		    << run.result.err;
		std::set<std::string> spared;
		for (auto &name : twenty_names()) {
			int case_of = std::stoi(name.substr(1, 2));
			if (case_of > k || name == out) {
				EXPECT_FALSE(fs::exists(scratch.dir() / name))
				    << name;
				spared.insert(name);
			}
		}
		expect_files_pinned(scratch.dir(), run, spared);
	}
}

// gen-check meets a read error in one of its files: that file is named
// with the error's own reason, the others are judged as usual, the file
// is closed all the same, and the status is trouble's.  The second read
// of a file of gen's is the one that would see its end: what the first
// read got is no whole file.  The look at a file once open fails too.
// Where the close then fails as well, the reason is still the first
// failure's.
TEST_F(FaultInjection, GenCheckNamesAFileItCannotRead)
{
	Scratch scratch;
	gens_folder(scratch);
	fs::path log = scratch.root / "trace.txt";
	// The call that looks at the open file is the host's: newfstatat
	// on 64-bit glibc, statx on 32-bit.
	run_program(
	    scratch.dir(),
	    {.wrapper = tracing(log, "-P \"" + utf8(scratch.dir() / ".25.in") +
					 "\" -e trace=%stat,%fstat"),
	     .program = GEN_CHECK_PATH});
	std::string traced = slurp(log);
	const std::string look = traced.substr(0, traced.find('('));
	ASSERT_NE(look.find("stat"), std::string::npos) << traced;
	struct {
		const char *file;
		std::string syscall;
		const char *errno_name;
		int err, nth;
		bool close_fails = false;
	} errors[] = {{".25.in", "read", "EIO", EIO, 1},
		      {".25.in", "read", "ESTALE", ESTALE, 1},
		      {".25.in", "read", "EIO", EIO, 2},
		      {".25.out", "read", "EIO", EIO, 2},
		      {".25.in", look, "EIO", EIO, 1},
		      {".25.in", "read", "EIO", EIO, 1, true},
		      {".25.in", look, "EIO", EIO, 1, true}};
	for (auto &e : errors) {
		SCOPED_TRACE(e.file + (": " + e.syscall) + " " +
			     std::to_string(e.nth) + ", " + e.errno_name +
			     (e.close_fails ? ", then close, EINTR" : ""));
		// The calls on the open file, matched by its descriptor.
		RunResult r = run_program(
		    scratch.dir(),
		    {.wrapper =
			 tracing(log, "-P \"" + utf8(scratch.dir() / e.file) +
					  "\" -e trace=" + look +
					  ",read,close -e inject=") +
			 e.syscall + ":error=" + e.errno_name +
			 ":when=" + std::to_string(e.nth) +
			 (e.close_fails ? " -e inject=close:error=EINTR:when=1"
					: ""),
		     .program = GEN_CHECK_PATH});
		bool input = std::string(e.file) == ".25.in";
		EXPECT_EQ(r.err, "gen-check: " + std::string(e.file) + ": " +
				     std::strerror(e.err) +
				     (input ? "; .25.out is not judged "
					      "against it\n"
					    : "\n"));
		EXPECT_EQ(r.out, "");
		EXPECT_EQ(r.status, 2);
		std::string trace = slurp(log);
		size_t open = trace.find('(');
		ASSERT_NE(open, std::string::npos) << trace;
		std::string fd =
		    trace.substr(open + 1, trace.find(',', open) - open - 1);
		EXPECT_NE(trace.find("\nclose(" + fd + ")"), std::string::npos)
		    << trace;
	}
}

// A case file gone between its look and its open is missing, as one gone
// before the look is: a fault, not trouble.  In a folder below the
// current one, so that strace matches the name as it is opened there.
TEST_F(FaultInjection, GenCheckCallsAFileGoneBeforeItsOpenMissing)
{
	Scratch scratch;
	write_folder(scratch.dir() / "cases", [](int) { return time_t{1000}; });
	RunResult r = run_program(
	    scratch.dir(),
	    {.wrapper = tracing("/dev/null", "-P .25.in -e trace=openat "
					     "-e inject=openat:error=ENOENT"),
	     .args = "cases",
	     .program = GEN_CHECK_PATH});
	EXPECT_EQ(r.err, "gen-check: cases/.25.in: " +
			     std::string(std::strerror(ENOENT)) +
			     "; cases/.25.out is not judged against it\n");
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.status, 1);
}

// gen-check run in the folder of scratch under strace, with the trace of
// its opens put into trace; traced is strace's options beyond that, and
// then what runs before gen-check, and args gen-check's arguments.
RunResult check_tracing_opens(const Scratch &scratch, std::string &trace,
			      const std::string &traced = "",
			      const std::string &args = "")
{
	fs::path log = scratch.root / "opens.txt";
	RunResult r =
	    run_program(scratch.dir(),
			{.wrapper = tracing(log, "-e trace=openat " + traced),
			 .args = args,
			 .program = GEN_CHECK_PATH});
	trace = slurp(log);
	return r;
}

// A link to a device named like a case file is looked at, never opened;
// the regular files beside it are.
TEST_F(FaultInjection, GenCheckNeverOpensADevice)
{
	Scratch scratch;
	gens_folder(scratch);
	fs::remove(scratch.dir() / ".23.in");
	fs::create_symlink("/dev/zero", scratch.dir() / ".23.in");
	std::string trace;
	RunResult r = check_tracing_opens(scratch, trace);
	EXPECT_EQ(r.err, "gen-check: .23.in: not a regular file; .23.out is "
			 "not judged against it\n");
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(trace.find("\".24.in\""), std::string::npos) << trace;
	EXPECT_EQ(trace.find("\".23.in\""), std::string::npos) << trace;
	EXPECT_EQ(trace.find("/dev/zero"), std::string::npos) << trace;
}

// How many times gen-check opens each input file in the trace, cases 21
// to 30 in turn, by its name alone or at the end of a path.
std::vector<int> input_opens(const std::string &trace)
{
	std::vector<int> opens;
	for (int k = 21; k <= 30; k++) {
		std::string quoted = case_file(k, "in") + "\"";
		int n = 0;
		for (size_t at = trace.find(quoted); at != std::string::npos;
		     at = trace.find(quoted, at + 1))
			n++;
		opens.push_back(n);
	}
	return opens;
}

// Every input file is opened and read once, however the cases fall, and
// the cases alike are told exactly from what was read: by no sum or hash
// that two different files can share, and not from a file read again.
// The sevens that fill each case are above every M here, in no answer.
TEST_F(FaultInjection, GenCheckReadsEachInputFileOnce)
{
	// Two valid cases that a polynomial hash with the multiplier t
	// cannot tell apart where (t - 435)^2 is 0 modulo 2^64, as for
	// t = 2^40 + 435: 1, -870 and 189225 added to three neighbours.
	const MadeCase a = {5, {1000, 200000, 1000}, 0},
		       x = {5, {1001, 199130, 190225}, 0}, b = {5, {2}, 2};
	Scratch other;
	write_made(other.dir(), 21, x);
	const std::string swap_in = utf8(other.dir() / ".21.in");

	struct {
		const char *what;
		std::function<MadeCase(int)> case_of;
		std::string groups;
		std::string traced = ""; // strace's options, and a wrapper
		// Every input file traced, not .21.in alone: strace matches
		// an open of a file that exists by its full path alone, which
		// gen-check then opens it by.
		bool all = true;
	} rows[] = {
	    {"ten distinct",
	     [](int k) {
		     int d = k - 21;
		     return MadeCase{5, {d}, d <= 5 ? d : 0};
	     },
	     "10 distinct: 21, 22, 23, 24, 25, 26, 27, 28, 29, 30"},
	    {"alike but for M",
	     [](int k) {
		     int m = k < 27 ? k - 21 : 6;
		     return MadeCase{m, {1, 1, 1, 1, 1, 1}, m};
	     },
	     "7 distinct: 21, 22, 23, 24, 25, 26, 27=28=29=30"},
	    // The same sum of values in each: no sum tells them apart.
	    {"the same values in another order",
	     [](int k) {
		     std::vector<long long> first = {1, 2, 3, 4, 5,
						     6, 0, 0, 0, 0};
		     std::swap(first[0], first[k - 21]);
		     return MadeCase{6, first, 6};
	     },
	     "10 distinct: 21, 22, 23, 24, 25, 26, 27, 28, 29, 30"},
	    {"two alternating",
	     [](int k) {
		     return MadeCase{5, {k % 2}, k % 2};
	     },
	     "2 distinct: 21=23=25=27=29, 22=24=26=28=30"},
	    {"alike but for the line break",
	     [](int k) {
		     return k == 22
				? MadeCase{5, {2}, 2}
				: MadeCase{5,
					   {1},
					   1,
					   7,
					   k == 21 ? crlf_host : !crlf_host};
	     },
	     "3 distinct: 21, 22, 23=24=25=26=27=28=29=30"},
	    {"alike but for the last value",
	     [](int k) {
		     std::vector<long long> first(99999, 7);
		     first.push_back(k % 3);
		     return MadeCase{5, first, k % 3};
	     },
	     "3 distinct: 21=24=27=30, 22=25=28, 23=26=29"},
	    // M, values and line break as a case that joined another has
	    // them before it is set: only a group's first case is one to
	    // compare with.
	    {"zeros under M = 0 after a pair",
	     [](int k) {
		     return k < 23
				? MadeCase{5, {1}, 1}
				: MadeCase{0, std::vector<long long>(100000, 0),
					   0};
	     },
	     "2 distinct: 21=22, 23=24=25=26=27=28=29=30"},
	    {"a crafted collision between others",
	     [&](int k) { return k == 21      ? a
				 : k % 2 == 0 ? b
					      : x; },
	     "3 distinct: 21, 22=24=26=28=30, 23=25=27=29"},
	    // Once .21.in is read, the file of the same name no longer counts.
	    {".21.in changed before the case identical to it",
	     [&](int k) { return k == 22 ? b : a; },
	     "2 distinct: 21=23=24=25=26=27=28=29=30, 22",
	     preloading(SWAP_AT_STAT_PATH, "SWAP_AT=.23.in SWAP_PATH=.21.in "
					   "SWAP_WITH=\"" +
					       swap_in + "\"")},
	    // A second open of .21.in would fail, and is never made.
	    {"a later open of .21.in failing",
	     [&](int k) { return k == 22 ? b : a; },
	     "2 distinct: 21=23=24=25=26=27=28=29=30, 22",
	     "-e inject=openat:error=EIO:when=2+", false},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		Scratch scratch;
		// Where .21.in is traced alone, the cases are in a folder
		// inside the current one, which has no .21.in: strace then
		// matches the name as it is opened in the folder.
		fs::path folder = scratch.dir();
		std::string args;
		if (!row.all) {
			folder /= "cases";
			fs::create_directories(folder);
			row.traced += " -P .21.in";
			args = "cases";
		}
		for (int k = 21; k <= 30; k++)
			write_made(folder, k, row.case_of(k));
		std::string trace;
		RunResult r =
		    check_tracing_opens(scratch, trace, row.traced, args);
		std::vector<int> opens = input_opens(trace);
		if (!row.all)
			opens.resize(1);
		EXPECT_EQ(opens, std::vector<int>(opens.size(), 1));
		EXPECT_EQ(r.err, "");
		EXPECT_NE(r.out.find("; " + row.groups + ";"),
			  std::string::npos)
		    << r.out;
		EXPECT_EQ(r.status, 0);
	}
	Scratch scratch;
	gens_folder(scratch);
	std::string trace;
	RunResult r = check_tracing_opens(scratch, trace);
	EXPECT_EQ(input_opens(trace), std::vector<int>(10, 1));
	EXPECT_EQ(r.status, 0);
}

// A message is written to standard error in one write, so that it stays
// one line beside another program's: here the longest that names case
// files, the longest fault between two paths of control characters, each
// shown as four bytes; and one of 33792 bytes, just as long as the most
// that gen-check writes at once, from a folder that is no path.
TEST_F(FaultInjection, GenCheckWritesAMessageInOneWrite)
{
	Scratch scratch;
	std::string folder = longest_folder('\x01', '\x02'), shown;
	for (char c : folder)
		shown += c == '/' ? "/" : c == '\x01' ? "\\x01" : "\\x02";
	const std::string fault = largest_input() + "\r";
	write_folder(scratch.root / "faulty", [](int) { return time_t{1000}; });
	write_file(scratch.root / "faulty" / ".21.in", fault);
	copy_to_long_folder(scratch.dir(), folder, scratch.root / "faulty");
	const std::string no_path(8440, '\x01');
	std::string no_path_shown;
	for (size_t i = 0; i < no_path.size(); i++)
		no_path_shown += "\\x01";
	struct {
		std::string folder, err;
		int status;
	} rows[] = {
	    {folder,
	     "gen-check: " + shown + "/.21.in: byte " +
		 std::to_string(fault.size() - 1) +
		 ": expected the end of the file after value 100000, found a "
		 "carriage return; " +
		 shown + "/.21.out is not judged against it\n",
	     1},
	    {no_path,
	     "gen-check: " + no_path_shown + ": " +
		 std::strerror(ENAMETOOLONG) + "\n",
	     2},
	};
	ASSERT_EQ(rows[1].err.size(), 33792u);
	fs::path log = scratch.root / "writes.txt";
	for (auto &row : rows) {
		SCOPED_TRACE(row.err.substr(0, 40));
		RunResult r = run_program(
		    scratch.dir(), {.wrapper = tracing(log, "-e trace=write"),
				    .args = "'" + row.folder + "'",
				    .program = GEN_CHECK_PATH});
		EXPECT_EQ(r.err, row.err);
		EXPECT_EQ(r.status, row.status);
		std::string trace = slurp(log);
		int writes = 0;
		for (size_t at = trace.find("write(2,");
		     at != std::string::npos;
		     at = trace.find("write(2,", at + 1))
			writes++;
		EXPECT_EQ(writes, 1) << trace.substr(0, 300);
	}
}

// One test per file, so that ctest -j spreads them.
INSTANTIATE_TEST_SUITE_P(CaseFiles, CaseFileFaults,
			 testing::ValuesIn(twenty_names()),
			 [](const testing::TestParamInfo<std::string> &param) {
				 std::string id =
				     "case" + param.param.substr(1);
				 id[id.find('.')] = '_';
				 return id;
			 });

} // namespace
