/*
 * Runs a program through the shell in a scratch folder and compares the files it leaves with bytes
 * computed here for a clock second. timed_run empties the folder, applies the setup, and notes the
 * second before and after the run. case_seeds then searches that window for the second that fits
 * each case, and the expect functions compare the files with pinned_bytes for it. The expected
 * bytes come from this process's own rand(), so they hold only where gen's rand() yields the same
 * sequence.
 */
#include "harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "case_format.hpp"
#include "prefix_answer.hpp"

#ifdef _WIN32
#include <stdlib.h> // _wsystem
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#endif

const std::string line_break = crlf_host ? "\r\n" : "\n";

#ifdef _WIN32
static const std::string change_dir = "cd /d ";
static const int did_not_start = 9009;
#else
static const std::string change_dir = "cd ";
static const int did_not_start = 127;
// Below the test's limit (TEST_SECONDS), so that a run that hangs ends
// first.
static const int program_seconds = TEST_SECONDS * 3 / 4;
static const int file_blocks = 128 * 2048; // 128 MiB
#endif

// Binary mode keeps every CR and LF as it lies on disk. A file that is missing or cannot be opened
// gives "", the same as an empty one.
std::string slurp(const fs::path &p)
{
	std::ifstream f(p, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

void write_file(const fs::path &p, const std::string &bytes)
{
	std::ofstream(p, std::ios::binary) << bytes;
}

std::string largest_input(const std::string &brk, int values)
{
	std::string in = "100000 1000000000" + brk;
	for (int i = 0; i < values; i++)
		in += "1000000000 ";
	return in;
}

std::string made_input(const MadeCase &c)
{
	std::string in =
	    "100000 " + std::to_string(c.m) + (c.crlf ? "\r\n" : "\n");
	for (long long v : c.first)
		in += std::to_string(v) + " ";
	// Where first already has 100000 values or more, nothing is added and all of first is kept.
	for (size_t i = c.first.size(); i < 100000; i++)
		in += std::to_string(c.rest) + " ";
	return in;
}

void write_made(const fs::path &dir, int k, const MadeCase &c)
{
	write_file(dir / case_file(k, "in"), made_input(c));
	write_file(dir / case_file(k, "out"), std::to_string(c.answer));
}

std::string case_file(int k, const char *ext)
{
	char name[16];
	std::snprintf(name, sizeof name, ".%d.%s", k, ext);
	return name;
}

std::vector<std::string> twenty_names()
{
	std::vector<std::string> names;
	for (int k = 21; k <= 30; k++) {
		names.push_back(case_file(k, "in"));
		names.push_back(case_file(k, "out"));
	}
	return names;
}

Scratch::Scratch()
{
	// There is no current test info outside a running test, so a Scratch must be made inside one.
	// A parameterized test has '/' in its name, which would otherwise split the folder name in
	// two.
	auto *info = testing::UnitTest::GetInstance()->current_test_info();
	std::string name = info->name();
	std::replace(name.begin(), name.end(), '/', '-');
	// A space and letters outside ASCII, as in a user's own folder.
	std::string tail = name + " " + std::to_string(std::random_device()());
	root = fs::temp_directory_path() /
	       (u8"gen test José " + std::u8string(tail.begin(), tail.end()));
	fs::remove_all(root);
	fs::create_directories(root / "run");
	// Links in the temporary path are resolved only now, because canonical needs the folder to
	// exist.
	root = fs::canonical(root);
}

// Gives the owner back the rights to every folder under p that a test
// took away, however the test ended, so that all can be removed.
static void give_back_rights(const fs::path &p)
{
	std::error_code ec;
	// symlink_status does not follow links, so a link to a folder elsewhere is neither entered nor
	// given new rights. The rights come before the listing, since a folder without them cannot be
	// listed.
	if (!fs::is_directory(fs::symlink_status(p, ec)))
		return;
	fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
	for (auto &entry : fs::directory_iterator(p, ec))
		give_back_rights(entry.path());
}

Scratch::~Scratch()
{
	give_back_rights(root);
	std::error_code ec;
	fs::remove_all(root, ec);
}

fs::path Scratch::dir() const
{
	return root / "run";
}

void Scratch::renew() const
{
	fs::remove_all(dir());
	fs::create_directories(dir());
}

std::string utf8(const fs::path &p)
{
	std::u8string s = p.u8string();
	return std::string(s.begin(), s.end());
}

RunResult run_program(const fs::path &dir, const RunOptions &o)
{
	// The console files lie beside the run folder, not in it, so a listing of dir shows only what
	// the program wrote. They are removed first so that an earlier run's text is not read as this
	// one's. With a redirect of the caller's own, the file stays missing and the result's text is
	// "".
	fs::path out = dir.parent_path() / "stdout.txt";
	fs::path err = dir.parent_path() / "stderr.txt";
	fs::remove(out);
	fs::remove(err);
	std::string redirect = o.stdout_redirect.empty()
				   ? "> \"" + utf8(out) + "\""
				   : o.stdout_redirect;
	std::string err_redirect = o.stderr_redirect.empty()
				       ? "2> \"" + utf8(err) + "\""
				       : o.stderr_redirect;
	std::string cmd = change_dir + "\"" + utf8(dir) + "\" && " + o.wrapper +
			  " \"" + o.program + "\" " + o.args + " " + redirect +
			  " " + err_redirect;
#ifdef _WIN32
	// Wide: the narrow form reads the command in the ANSI code page.
	cmd = "\"" + cmd + "\"";
#else
	// A program that hangs is ended, with all it started, before the
	// test's own limit ends the test and leaves the program running; one
	// that writes without end fails at the file size limit, in 512-byte
	// blocks, far above the most that any run here writes, instead of
	// filling the disk.
	std::string quoted;
	// Inside single quotes a quote can only be written by closing, escaping and reopening: a'b
	// becomes a'\''b.
	for (char c : cmd)
		quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
	// With a TEST_SECONDS of 60 the run gets 45 seconds, then a kill 5 seconds later if it is
	// still there. A run that ends at timeout's first signal returns status 124, which counts as a
	// result, not as a failed start.
	cmd = "timeout -k 5 " + std::to_string(program_seconds) +
	      " sh -c 'ulimit -f " + std::to_string(file_blocks) + " && " +
	      quoted + "'";
#endif
	// The shell's or cmd's "not found", or Wine's own failure to start
	// it, is no result of the program's, which did not run.  Under Wine,
	// cmd has once failed so with the program in place: it is tried
	// again, twice at most.
	RunResult r;
	// The folder is not reset between tries, so a later try finds whatever the one before it left
	// there.
	for (int tries = 1;; tries++) {
#ifdef _WIN32
		int status =
		    _wsystem(fs::path(std::u8string(cmd.begin(), cmd.end()))
				 .wstring()
				 .c_str());
		// -1: no cmd ran, and so no program.
		bool started = status != did_not_start && status != -1;
#else
		int raw = std::system(cmd.c_str());
		// Here -1 means that the command was ended by a signal. It still counts as started and
		// goes back to the caller.
		int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
		bool started = status != did_not_start;
#endif
		r = {status, fs::exists(out) ? slurp(out) : "",
		     fs::exists(err) ? slurp(err) : ""};
		if (started &&
		    r.err.find("wine client error") == std::string::npos)
			return r;
		if (tries == 3)
			break;
		std::fprintf(stderr, "did not start (status %d), again: %s\n",
			     status, cmd.c_str());
	}
	// The failure does not stop the test: the caller still gets the last try's result.
	ADD_FAILURE() << "the program did not start: status " << r.status
		      << ", " << cmd << ": " << r.err;
	return r;
}

PinnedRun timed_run(const Scratch &scratch,
		    const std::function<void(const fs::path &)> &setup,
		    const std::function<RunResult(const fs::path &)> &run)
{
	scratch.renew();
	setup(scratch.dir());
	// The clock is read after setup, so that a slow setup does not widen the window of seconds to
	// search. Any second that the program reads during the run lies from start to end, both
	// included.
	time_t start = time(nullptr);
	RunResult r = run(scratch.dir());
	return {r, start, time(nullptr)};
}

PinnedRun timed_run(const Scratch &scratch, const RunOptions &o)
{
	return timed_run(
	    scratch, [](const fs::path &) {},
	    [&](const fs::path &dir) { return run_program(dir, o); });
}

PinnedRun gens_folder(const Scratch &scratch)
{
	PinnedRun run = timed_run(scratch);
	EXPECT_EQ(run.result.status, 0) << "gen failed: " << run.result.err;
	return run;
}

struct CaseBytes {
	std::string in, out;
};

static std::string decimal(long long v)
{
	char s[32];
	std::snprintf(s, sizeof s, "%lld", v);
	return s;
}

// What a case seeded with t must hold, made here from the problem's own
// recipe: rand() cut to its top 15 bits, three draws per value.
static const CaseBytes &case_bytes_for(time_t t)
{
	// Making a case takes 300003 draws, so each second is made once and kept. References to map
	// elements stay valid as others are added, so callers may hold on to them.
	static std::map<time_t, CaseBytes> made;
	auto found = made.find(t);
	if (found != made.end())
		return found->second;

	srand(static_cast<unsigned>(t));
	auto value = [] {
		// With a RAND_MAX of 2147483647 this divides by 65536, leaving 0 to 32767; with 32767 it
		// leaves the draw as it is. The long long factors keep the product from overflowing an
		// int.
		long long r[3];
		for (auto &d : r)
			d = rand() * 32768LL / (RAND_MAX + 1LL);
		// The sum can reach 360469767000, far past 32 bits. The next line yields one less than x
		// modulo 1000000001, with 0 wrapping round to 1000000000: an x of 1000 gives 999.
		long long x = 1000 * r[0] + 1000000 * r[1] + 10000000 * r[2];
		return (x % 1000000001 + 1000000000) % 1000000001;
	};
	CaseBytes c;
	// M must be drawn before the values, since each draw moves the sequence on.
	long long m = value();
	c.in = "100000 " + decimal(m) + line_break;
	std::vector<std::uint32_t> values(100000);
	for (auto &v : values) {
		v = static_cast<std::uint32_t>(value());
		c.in += decimal(v) + " ";
	}
	c.out = decimal(answer_by_prefix_sums(values.data(), 100000, m));
	return made[t] = c;
}

// Reports only the sizes and 20 bytes from the first difference, where EXPECT_EQ would print whole
// files of about a megabyte.
void expect_same_bytes(const std::string &got, const std::string &want,
		       const std::string &what)
{
	if (got == want)
		return;
	// If one string is the start of the other, the mismatch is at the shorter one's end, where
	// substr still works and gives "". For "12 3" against "12 34" that is byte 4, '' for '4'.
	size_t at =
	    std::mismatch(got.begin(), got.end(), want.begin(), want.end())
		.first -
	    got.begin();
	ADD_FAILURE() << what << ": " << got.size() << " bytes, want "
		      << want.size() << "; first difference at byte " << at
		      << ": '" << got.substr(at, 20) << "' for '"
		      << want.substr(at, 20) << "'";
}

// The case number in name plays no part: cases seeded with the same second hold the same bytes. A
// name that does not end in .in gets the answer's bytes.
const std::string &pinned_bytes(const std::string &name, time_t seed)
{
	const CaseBytes &want = case_bytes_for(seed);
	bool input = name.size() > 3 && name.substr(name.size() - 3) == ".in";
	return input ? want.in : want.out;
}

// seed_of is called once for each file, so it must return the same second both times for one k, or
// the answer will not belong to the input.
void write_folder(const fs::path &dir,
		  const std::function<time_t(int)> &seed_of)
{
	fs::create_directories(dir);
	for (int k = 21; k <= 30; k++)
		for (const char *ext : {"in", "out"})
			write_file(dir / case_file(k, ext),
				   pinned_bytes(case_file(k, ext), seed_of(k)));
}

void expect_file_pinned(const fs::path &dir, const std::string &name,
			time_t seed)
{
	expect_same_bytes(slurp(dir / name), pinned_bytes(name, seed), name);
}

FileMatch exact_but(const fs::path &dir, const std::set<std::string> &spared)
{
	// The matcher holds copies of dir and spared, so it may outlive both arguments. It reads the
	// file again at each call.
	return [=](const std::string &name, time_t seed) {
		return spared.count(name) > 0 ||
		       slurp(dir / name) == pinned_bytes(name, seed);
	};
}

// Cases are taken to be seeded in order, so each search starts at the second found for the case
// before. In a run from 100 to 102, if case 22 fits 101, case 23 is tried with 101 and 102 only. A
// case that fits no second gets the previous one's, or the run's start, so that the comparison
// that follows has bytes to report against. The seed of case k is at index k - 21.
std::vector<time_t> case_seeds(const PinnedRun &run, const FileMatch &match)
{
	std::vector<time_t> seeds;
	time_t from = run.start;
	for (int k = 21; k <= 30; k++) {
		for (time_t t = from; t <= run.end; t++)
			if (match(case_file(k, "in"), t) &&
			    match(case_file(k, "out"), t)) {
				from = t;
				break;
			}
		seeds.push_back(from);
	}
	return seeds;
}

void expect_files_pinned(const fs::path &dir, const PinnedRun &run,
			 const std::set<std::string> &spared)
{
	std::vector<time_t> seeds = case_seeds(run, exact_but(dir, spared));
	for (int k = 21; k <= 30; k++)
		for (const char *ext : {"in", "out"})
			if (!spared.count(case_file(k, ext)))
				expect_file_pinned(dir, case_file(k, ext),
						   seeds[k - 21]);
}

void expect_named_alone(const fs::path &dir, const PinnedRun &run,
			const std::string &err,
			const std::set<std::string> &spared)
{
	EXPECT_EQ(run.result.status, 1);
	EXPECT_EQ(run.result.out, "");
	EXPECT_EQ(run.result.err, err);
	expect_files_pinned(dir, run, spared);
}

void expect_case_well_formed(const fs::path &dir, int k)
{
	SCOPED_TRACE("case " + std::to_string(k));
	std::string in = slurp(dir / case_file(k, "in"));
	std::string out = slurp(dir / case_file(k, "out"));
	static InputCase c;
	char why[160];
	// A failed ASSERT leaves only this function, so the caller goes on to its next case.
	ASSERT_TRUE(parse_input_file(in.data(), in.size(), c, why, sizeof why))
	    << why;
	EXPECT_EQ(c.crlf, crlf_host);
	long long answer;
	ASSERT_TRUE(
	    parse_answer_file(out.data(), out.size(), answer, why, sizeof why))
	    << why;
	// The answer is worked out from the values read back, so this check needs no seed.
	EXPECT_EQ(answer, answer_by_prefix_sums(c.values, case_n, c.m));
}

#ifndef _WIN32
std::string longest_folder(char part, char end)
{
	std::string folder;
	while (folder.size() + 201 < 4095)
		folder += std::string(200, part) + "/";
	return folder + std::string(4095 - folder.size(), end);
}

std::string no_file_of(std::uintmax_t size)
{
	rlimit limit;
	// Only the soft limit is looked at, not the free space, and a limit of exactly size is enough.
	if (getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
	    limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < size)
		return "a file size limit of " +
		       std::to_string(limit.rlim_cur) + " bytes";
	return "";
}

void copy_to_long_folder(const fs::path &dir, const std::string &folder,
			 const fs::path &from)
{
	// One name at a time: a longer path than Linux opens is never made.
	InFolder in_folder(dir);
	for (size_t at = 0; at < folder.size();) {
		// For the last name find returns npos, which min cuts to the end: "ab/cd" gives "ab", then
		// "cd", and then at is 6 and the loop ends.
		size_t end = std::min(folder.find('/', at), folder.size());
		fs::path part = folder.substr(at, end - at);
		fs::create_directories(part);
		fs::current_path(part);
		at = end + 1;
	}
	// The current folder is now the innermost one, so from must be an absolute path.
	for (auto &name : twenty_names())
		fs::copy_file(from / name, name,
			      fs::copy_options::overwrite_existing);
}

std::string tracing(const fs::path &log, const std::string &options)
{
	// Leak detection is off because LeakSanitizer does not work in a process that is being traced.
	return "ASAN_OPTIONS=detect_leaks=0 strace -o \"" + utf8(log) + "\" " +
	       options;
}

std::string preloading(const char *path, const std::string &env)
{
	// Without verify_asan_link_order=0, an AddressSanitizer build refuses to start when another
	// library is loaded ahead of its runtime.
	return "env ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " +
	       env + " LD_PRELOAD=\"" + path + "\"";
}

// Returns the child's pid, or -1 where fork failed, and the caller must wait for it. The program's
// path is resolved after the chdir, so it should be absolute. setup runs in the child once its
// descriptors are in place. The child leaves by _exit, so that it neither flushes the parent's
// buffered output a second time nor runs its exit handlers.
int start_in(const fs::path &dir, const char *program, int out, int err,
	     const std::function<bool()> &setup)
{
	pid_t pid = fork();
	if (pid != 0)
		return pid;
	if (chdir(dir.c_str()) != 0 || dup2(out, 1) < 0 ||
	    (err < 0 ? close(2) : dup2(err, 2)) < 0 || (setup && !setup()))
		_exit(126);
	execl(program, program, static_cast<char *>(nullptr));
	_exit(127);
}

bool waits_in_open(int pid)
{
	std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
	long long nr = -1;
	// The file begins with the number of the call the process is blocked in. For a running process
	// it holds a word instead, so the read fails and the result is false.
	return f >> nr && nr == SYS_openat;
}

Reaped::~Reaped()
{
	// The caller sets pid to 0 after its own wait, since the number may by then belong to another
	// process. The test also keeps out fork's -1, with which kill would signal every process it
	// may.
	if (pid > 0) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
}
#endif
