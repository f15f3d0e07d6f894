// Faults in the bytes of case files: each edit of one file names that
// file alone; files missing, stale and alike.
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

} // namespace
