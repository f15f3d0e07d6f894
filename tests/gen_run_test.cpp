// Runs the built gen in fresh folders and checks every byte it leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "harness.hpp"

static void expect_clean_run(const fs::path &dir, const PinnedRun &run)
{
	EXPECT_EQ(run.result.status, 0);
	EXPECT_EQ(run.result.out, "");
	EXPECT_EQ(run.result.err, "");
	std::set<std::string> names;
	for (auto &e : fs::directory_iterator(dir))
		names.insert(e.path().filename().string());
	auto twenty = twenty_names();
	EXPECT_EQ(names, std::set<std::string>(twenty.begin(), twenty.end()));
	for (int k = 21; k <= 30; k++)
		expect_case_well_formed(dir, k);
	expect_files_pinned(dir, run);
}

TEST(GenRun, WritesTwentyExactFilesWithOrWithoutArguments)
{
	for (std::string args : {"", "-h --help 7 out.txt"}) {
		SCOPED_TRACE("arguments '" + args + "'");
		Scratch scratch;
		expect_clean_run(scratch.dir(),
				 timed_run(scratch, {.args = args}));
	}
}

TEST(GenRun, OverwritesEarlierFiles)
{
	Scratch scratch;
	auto junk = [](const fs::path &dir) {
		for (auto &name : twenty_names())
			std::ofstream(dir / name, std::ios::binary)
			    << std::string(2000000, '7') << "\n-1 x";
	};
	PinnedRun run = timed_run(scratch, junk,
				  [](auto &dir) { return run_program(dir); });
	expect_clean_run(scratch.dir(), run);
}

#ifndef _WIN32
// A leftover past what a 32-bit offset holds is written anew too.  Sparse,
// as POSIX file systems make it, so that it takes no room.
TEST(GenRun, OverwritesALeftoverOf3GiB)
{
	const std::uintmax_t size = std::uintmax_t{3} << 30;
	std::string why = no_file_of(size);
	if (!why.empty())
		GTEST_SKIP() << why;
	Scratch scratch;
	PinnedRun run = timed_run(
	    scratch,
	    [&](const fs::path &dir) {
		    std::ofstream(dir / ".25.in");
		    fs::resize_file(dir / ".25.in", size);
	    },
	    [](auto &dir) { return run_program(dir); });
	expect_clean_run(scratch.dir(), run);
}
#endif

#ifndef _WIN32
TEST(GenRun, ClosedStandardOutputIsANormalRun)
{
	Scratch scratch;
	expect_clean_run(scratch.dir(),
			 timed_run(scratch, {.stdout_redirect = ">&-"}));
}
#endif

// With file made unwritable by setup, file alone is named on standard
// error with reason, the status is 1, and every other file is still exact.
static void expect_reported(const char *file, int reason,
			    const std::function<void(const fs::path &)> &setup,
			    const std::string &program = GEN_PATH)
{
	SCOPED_TRACE(file);
	Scratch scratch;
	PinnedRun run = timed_run(scratch, setup, [&](auto &dir) {
		return run_program(dir, {.program = program});
	});
	expect_named_alone(scratch.dir(), run,
			   std::string("gen: ") + file + ": " +
			       std::strerror(reason) + line_break,
			   {file});
}

// A folder in a case file's way, and on POSIX a link to a full device: an
// input file fails in its block writes, an answer file only in the last
// flush before its close.  Under Wine, tests/run-windows.sh makes the
// links on the Linux side, which a Windows program cannot.
TEST(GenRun, ReportsAFileThatCannotBeWritten)
{
	auto folder = [](const char *file) {
		return [=](const fs::path &dir) {
			fs::create_directory(dir / file);
		};
	};
#ifndef _WIN32
	auto full_device = [](const char *file) {
		return [=](const fs::path &dir) {
			fs::create_symlink("/dev/full", dir / file);
		};
	};
#endif
	const struct {
		const char *file;
		int reason;
		std::function<void(const fs::path &)> setup;
	} rows[] = {
#ifdef _WIN32
	    {".25.in", EACCES, folder(".25.in")},
#else
	    {".25.in", EISDIR, folder(".25.in")},
	    {".23.in", ENOSPC, full_device(".23.in")},
	    {".30.out", ENOSPC, full_device(".30.out")},
#endif
	};
	for (auto &row : rows)
		expect_reported(row.file, row.reason, row.setup);
}

#ifdef _WIN32
// The same gen built against the Universal CRT, where tests/run-windows.sh
// names it: the same bytes in the same seconds, and the same message.
TEST(GenRun, TheUniversalCrtBuildWritesTheSameFiles)
{
	const char *ucrt = std::getenv("GEN_UCRT");
	if (ucrt == nullptr)
		GTEST_SKIP() << "GEN_UCRT names no Universal CRT build of gen "
				"(tests/run-windows.sh sets it)";
	Scratch scratch;
	expect_clean_run(scratch.dir(), timed_run(scratch, {.program = ucrt}));
	expect_reported(
	    ".25.in", EACCES,
	    [](const fs::path &dir) { fs::create_directory(dir / ".25.in"); },
	    ucrt);
}
#endif

#ifndef _WIN32
// A file size limit of exactly the size of the input files of the second
// before the run is no failure for them; one byte less fails each of them
// alone.  An input file longer than the limit, as one of a later second
// may be, fails alone and is cut there: no signal ends the run, and every
// answer file is still written.
TEST(GenRun, FileSizeLimitFailsEachLongerInputFileOnce)
{
	if (std::system("command -v prlimit >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "prlimit (util-linux) is not installed";
	for (size_t less : {0, 1}) {
		SCOPED_TRACE("limit " + std::to_string(less) +
			     " byte(s) below an input file's size");
		Scratch scratch;
		size_t limit = 0;
		PinnedRun run = timed_run(
		    scratch, [](auto &) {},
		    [&](const fs::path &dir) {
			    limit =
				pinned_bytes(".21.in", time(nullptr)).size() -
				less;
			    return run_program(
				dir, {.wrapper = "prlimit --fsize=" +
						 std::to_string(limit)});
		    });
		std::vector<time_t> seeds =
		    case_seeds(run, [&](const std::string &name, time_t seed) {
			    const std::string &full = pinned_bytes(name, seed);
			    return slurp(scratch.dir() / name) ==
				   full.substr(0, limit);
		    });
		std::string want;
		for (int k = 21; k <= 30; k++) {
			std::string in = case_file(k, "in");
			const std::string &full =
			    pinned_bytes(in, seeds[k - 21]);
			if (full.size() > limit)
				want += "gen: " + in + ": " +
					std::strerror(EFBIG) + line_break;
			EXPECT_EQ(slurp(scratch.dir() / in),
				  full.substr(0, limit))
			    << in;
			expect_file_pinned(scratch.dir(), case_file(k, "out"),
					   seeds[k - 21]);
		}
		EXPECT_EQ(run.result.status, want.empty() ? 0 : 1);
		EXPECT_EQ(run.result.err, want);
	}
}

// Runs gen in dir with standard error on fd, or closed where fd is -1, and
// SIGPIPE at its default, as a shell would leave it.
static int run_with_stderr(const fs::path &dir, int fd)
{
	int null = open("/dev/null", O_WRONLY);
	pid_t pid = start_in(dir, GEN_PATH, null, fd, [] {
		return signal(SIGPIPE, SIG_DFL) != SIG_ERR;
	});
	close(null);
	Reaped reaped = {pid};
	int status;
	if (pid < 0 || waitpid(pid, &status, 0) != pid)
		return -1;
	reaped.pid = 0;
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Messages that cannot be shown change nothing else: into a pipe whose
// reader has gone or onto a closed standard error, two failing files
// leave status 1 and every other file exact.
TEST(GenRun, MessagesThatCannotBeShownDoNotStopTheRun)
{
	for (bool pipe_without_reader : {true, false}) {
		SCOPED_TRACE(pipe_without_reader ? "pipe without a reader"
						 : "standard error closed");
		Scratch scratch;
		auto setup = [](const fs::path &dir) {
			fs::create_directory(dir / ".22.in");
			fs::create_directory(dir / ".25.in");
		};
		PinnedRun run = timed_run(scratch, setup, [&](auto &d) {
			int fds[2] = {-1, -1};
			if (pipe_without_reader) {
				if (pipe(fds) != 0)
					return RunResult{-1, "", ""};
				close(fds[0]);
			}
			int status = run_with_stderr(d, fds[1]);
			if (fds[1] >= 0)
				close(fds[1]);
			return RunResult{status, "", ""};
		});
		EXPECT_EQ(run.result.status, 1);
		expect_files_pinned(scratch.dir(), run, {".22.in", ".25.in"});
	}
}
#endif

#ifndef _WIN32
// Each case is seeded once its own input file is open, not before and
// not once per run: with .21.in and .25.in FIFOs, each read only after
// the clock's second has turned, each holds the numbers of a second no
// earlier than its open.
TEST(GenRun, SeedsACaseOnceItsInputFileIsOpen)
{
	Scratch scratch;
	const char *fifos[] = {".21.in", ".25.in"};
	for (const char *name : fifos)
		ASSERT_EQ(mkfifo((scratch.dir() / name).c_str(), 0600), 0);
	int null = open("/dev/null", O_WRONLY);
	pid_t pid = start_in(scratch.dir(), GEN_PATH, null, null);
	close(null);
	Reaped reaped = {pid};
	// Each FIFO is opened for reading a second after gen began to wait
	// for it, so that its case's seed is a second it has not read
	// before.
	for (const char *name : fifos) {
		SCOPED_TRACE(name);
		for (int i = 0; i < 1000 && !waits_in_open(pid); i++)
			usleep(10000);
		ASSERT_TRUE(waits_in_open(pid))
		    << "gen never waited for its reader";
		time_t started_by = time(nullptr);
		while (time(nullptr) == started_by)
			usleep(10000);
		time_t opened = time(nullptr);
		int fd = open((scratch.dir() / name).c_str(), O_RDONLY);
		ASSERT_GE(fd, 0) << std::strerror(errno);
		std::string got;
		char buf[65536];
		for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
			got.append(buf, static_cast<size_t>(n));
		close(fd);
		time_t read_by = time(nullptr);
		bool later = false;
		for (time_t seed = opened; seed <= read_by; seed++)
			later = later || got == pinned_bytes(name, seed);
		EXPECT_TRUE(later)
		    << "not a case of seconds " << opened << " to " << read_by;
	}
	int status = -1;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	reaped.pid = 0;
	EXPECT_EQ(status, 0);
}
#endif
