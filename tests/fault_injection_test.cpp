// Makes each step of writing each case file fail in turn, by syscall fault
// injection under strace, and checks that exactly that file is named and
// every other file is still exact.  POSIX only.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gen_run.hpp"

namespace
{

struct Step {
	const char *what;
	const char *syscall;
	const char *errno_name; // as strace spells it
	int err;
	int when; // which call of the syscall on the file fails
	bool input_only;
};

// An input file is written in several calls, an answer file in one.
const Step steps[] = {
    {"open", "openat", "EACCES", EACCES, 1, false},
    {"first write", "write", "ENOSPC", ENOSPC, 1, false},
    {"later write", "write", "EIO", EIO, 3, true},
    {"close", "close", "EDQUOT", EDQUOT, 1, false},
};

// Why the injection cannot run here, or empty if it can.
std::string strace_unusable()
{
	if (std::system("command -v strace >/dev/null 2>&1") != 0)
		return "strace is not installed";
	if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
		return "strace cannot trace here (ptrace not allowed?)";
	return "";
}

class FaultInjection : public testing::TestWithParam<std::string>
{
};

TEST_P(FaultInjection, EachStepFailsAloneAndIsNamed)
{
	std::string why = strace_unusable();
	if (!why.empty())
		GTEST_SKIP() << why;
	const std::string &name = GetParam();
	bool input = name.substr(name.size() - 3) == ".in";
	for (const Step &s : steps) {
		if (s.input_only && !input)
			continue;
		SCOPED_TRACE(name + ": " + s.what + " fails with " +
			     s.errno_name);
		Scratch scratch;
		// -P matches an open by the name as given, a write or a
		// close by the absolute path of the descriptor's file.  A
		// sanitized gen's leak check cannot run under a tracer.
		std::string sys = s.syscall;
		RunOptions o;
		o.wrapper = "ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null "
			    "-P " +
			    name + " -P \"" + utf8(scratch.dir() / name) +
			    "\" -e trace=" + sys + " -e inject=" + sys +
			    ":error=" + s.errno_name +
			    ":when=" + std::to_string(s.when);
		PinnedRun run = run_in_one_second(scratch, o);
		EXPECT_EQ(run.result.status, 1);
		EXPECT_EQ(run.result.out, "");
		EXPECT_EQ(run.result.err, "gen: " + name + ": " +
					      std::strerror(s.err) +
					      line_break);
		expect_files_pinned(scratch.dir(), run.seed, {name});
	}
}

// One test per file, so that ctest -j spreads them.
INSTANTIATE_TEST_SUITE_P(CaseFiles, FaultInjection,
			 testing::ValuesIn(twenty_names()),
			 [](const testing::TestParamInfo<std::string> &info) {
				 std::string id = "case" + info.param.substr(1);
				 id[id.find('.')] = '_';
				 return id;
			 });

} // namespace
