#pragma once

// What every test shares: runs the built gen or gen-check in fresh
// folders, and knows to the byte what each of gen's files must hold for a
// given clock second.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The C library's text mode writes CR LF for a line break here.
#ifdef _WIN32
inline constexpr bool crlf_host = true;
#else
inline constexpr bool crlf_host = false;
#endif

// That line break, in case files and messages alike.  Defined in another
// file: a constant elsewhere that needs it at start-up takes crlf_host.
extern const std::string line_break;

struct RunResult {
	int status;
	std::string out, err;
};

std::string slurp(const fs::path &p);
void write_file(const fs::path &p, const std::string &bytes);
std::string case_file(int k, const char *ext);
std::vector<std::string> twenty_names();

// The current folder is dir while this lives: declared after the scratch
// folder that holds dir, so that the test leaves dir before its removal,
// however the test ends.
struct InFolder {
	fs::path was = fs::current_path();
	explicit InFolder(const fs::path &dir)
	{
		fs::current_path(dir);
	}
	~InFolder()
	{
		fs::current_path(was);
	}
};

// A new empty folder for gen to run in, inside a scratch folder that also
// takes its console output; all removed when the test is done.
struct Scratch {
	fs::path root;
	Scratch();
	~Scratch();
	fs::path dir() const;
	void renew() const; // empties the run folder for another try
};

struct RunOptions {
	std::string wrapper = "";	  // command put before gen
	std::string args = "";		  // gen's arguments
	std::string stdout_redirect = ""; // instead of a file of its own
	std::string stderr_redirect = ""; // the same for standard error
	std::string program = GEN_PATH;	  // or GEN_CHECK_PATH
};

// p in UTF-8, whatever the host's code page.
std::string utf8(const fs::path &p);

// Runs o.program, gen by default, in dir.
RunResult run_program(const fs::path &dir, const RunOptions &o = {});

// A run and the clock seconds it began and ended in: each case was seeded
// with one of them, a case never with an earlier one than the case before.
struct PinnedRun {
	RunResult result;
	time_t start, end;
};

// Runs gen once, in a folder made ready by setup.
PinnedRun timed_run(const Scratch &scratch,
		    const std::function<void(const fs::path &)> &setup,
		    const std::function<RunResult(const fs::path &)> &run);
PinnedRun timed_run(const Scratch &scratch, const RunOptions &o = {});

// gen's own folder: one run of gen in scratch's, which must succeed.
PinnedRun gens_folder(const Scratch &scratch);

// What the file name holds in a run whose cases were seeded with seed.
const std::string &pinned_bytes(const std::string &name, time_t seed);

// Tells whether the file name in dir holds what a case seeded with seed
// leaves there.
using FileMatch = std::function<bool(const std::string &name, time_t seed)>;

// The seed of each case of run in dir, cases 21 to 30 in turn: the first
// second from the case before's seed to the run's end at which every file
// of the case matches; where none does, the case before's.
std::vector<time_t> case_seeds(const PinnedRun &run, const FileMatch &match);

// Matches a file when it is one of those spared or holds its pinned bytes.
FileMatch exact_but(const fs::path &dir, const std::set<std::string> &spared);

// got is want, or one failure line for what says where they part: not a
// dump of a megabyte.
void expect_same_bytes(const std::string &got, const std::string &want,
		       const std::string &what);

// Writes into dir, made where it is missing, the twenty files of a run
// whose case k was seeded with seed_of(k).
void write_folder(const fs::path &dir,
		  const std::function<time_t(int)> &seed_of);

// name holds exactly the bytes of its file in a case seeded with seed.
void expect_file_pinned(const fs::path &dir, const std::string &name,
			time_t seed);

// Every file but those spared holds exactly the bytes of its case, each
// case seeded with a second of the run.  One failure line per file at
// most.
void expect_files_pinned(const fs::path &dir, const PinnedRun &run,
			 const std::set<std::string> &spared = {});

// The run failed as err says, on standard error alone, with status 1, and
// every file but those spared is exact.
void expect_named_alone(const fs::path &dir, const PinnedRun &run,
			const std::string &err,
			const std::set<std::string> &spared);

// The largest valid input file with the line break brk: M and every
// value 1000000000.  With values below 100000, the file cut after them.
std::string largest_input(const std::string &brk = "\r\n", int values = 100000);

// A case made by hand: M, the values first, then rest up to 100000
// values, and its answer.
struct MadeCase {
	long long m;
	std::vector<long long> first;
	long long answer;
	long long rest = 7;
	bool crlf = crlf_host;
};

// The input file of c.
std::string made_input(const MadeCase &c);

// Writes c as case k of dir.
void write_made(const fs::path &dir, int k, const MadeCase &c);

// Reads case k back with gen-check's reader and checks its answer with
// gen-check's, apart from the pinned bytes.
void expect_case_well_formed(const fs::path &dir, int k);

#ifndef _WIN32
// The longest folder path that Linux opens, 4095 bytes: names of 200 of
// part, each short enough for a file name, then end up to the length.
std::string longest_folder(char part, char end);

// Why this process may not make a file of size bytes, or empty where it
// may: a file size limit below it.
std::string no_file_of(std::uintmax_t size);

// Makes folder in dir, a path that Linux opens from dir though perhaps
// not from the root, and copies the case files of from into it.
void copy_to_long_folder(const fs::path &dir, const std::string &folder,
			 const fs::path &from);

// The wrapper that runs a program under strace with the options given,
// its trace into log.  A sanitized program's leak check cannot run under
// a tracer.
std::string tracing(const fs::path &log, const std::string &options);

// The wrapper that preloads the library path into the program alone, with
// env set too, the sanitizers' run-time allowing it before itself, and no
// leak check, so that it runs under a tracer as well.
std::string preloading(const char *path, const std::string &env);

// Starts program in dir in a child, with standard output on out and
// standard error on err (closed where err is -1), once setup has run
// there and said true; the child ends with 126 where that fails, 127
// where the program cannot run.  The caller closes out and err.
int start_in(const fs::path &dir, const char *program, int out, int err,
	     const std::function<bool()> &setup = {});

// Whether process pid waits in an open, as /proc shows it.
bool waits_in_open(int pid);

// Ends the child pid, where it is still there, when the test ends however
// it ends: a child left waiting on a FIFO would hold ctest's output open
// past the test.  A pid of 0 once the test has reaped it.
struct Reaped {
	int pid;
	~Reaped();
};
#endif
