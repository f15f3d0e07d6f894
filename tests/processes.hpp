#pragma once

// Processes: a program run in a folder with its outputs taken, and on
// POSIX a child started by hand, strace and a preloaded library around a
// program, and the limits a test meets.

#include <cstdint>
#include <functional>
#include <string>

#include "scratch.hpp"

struct RunResult {
	int status;
	std::string out, err;
};

// How a program is run.  wrapper, args and the redirections are shell
// text (cmd's on Windows), put into the command line as they are: quote a
// name that holds a space or a character the shell gives a meaning to.
struct RunOptions {
	std::string wrapper = "";	  // command put before gen
	std::string args = "";		  // gen's arguments
	std::string stdout_redirect = ""; // instead of a file of its own
	std::string stderr_redirect = ""; // the same for standard error
	std::string program = GEN_PATH;	  // or GEN_CHECK_PATH
};

// Runs o.program, gen by default, in dir.
RunResult run_program(const fs::path &dir, const RunOptions &o = {});

#ifndef _WIN32
// Why this process may not make a file of size bytes, or empty where it
// may: a file size limit below it.
std::string no_file_of(std::uintmax_t size);

// Why strace cannot run here, or empty where it can.
std::string strace_unusable();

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
