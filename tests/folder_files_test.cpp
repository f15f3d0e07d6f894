// The folder's files as the host has them: what is not a regular file,
// links, big files, short reads, files and folders swapped or moved during
// a check, rights, and the descriptors gen-check keeps.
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
