#include "processes.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <stdlib.h> // _wsystem
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#endif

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

RunResult run_program(const fs::path &dir, const RunOptions &o)
{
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
	for (char c : cmd)
		quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
	cmd = "timeout -k 5 " + std::to_string(program_seconds) +
	      " sh -c 'ulimit -f " + std::to_string(file_blocks) + " && " +
	      quoted + "'";
#endif
	// The shell's or cmd's "not found", or Wine's own failure to start
	// it, is no result of the program's, which did not run.  Under Wine,
	// cmd has once failed so with the program in place: it is tried
	// again, twice at most.
	RunResult r;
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
	ADD_FAILURE() << "the program did not start: status " << r.status
		      << ", " << cmd << ": " << r.err;
	return r;
}

#ifndef _WIN32
std::string no_file_of(std::uintmax_t size)
{
	rlimit limit;
	if (getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
	    limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < size)
		return "a file size limit of " +
		       std::to_string(limit.rlim_cur) + " bytes";
	return "";
}

std::string strace_unusable()
{
	if (std::system("command -v strace >/dev/null 2>&1") != 0)
		return "strace is not installed";
	if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
		return "strace cannot trace here (ptrace not allowed?)";
	return "";
}

std::string tracing(const fs::path &log, const std::string &options)
{
	return "ASAN_OPTIONS=detect_leaks=0 strace -o \"" + utf8(log) + "\" " +
	       options;
}

std::string preloading(const char *path, const std::string &env)
{
	return "env ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " +
	       env + " LD_PRELOAD=\"" + path + "\"";
}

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
	return f >> nr && nr == SYS_openat;
}

Reaped::~Reaped()
{
	if (pid > 0) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
}
#endif
