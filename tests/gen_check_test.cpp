// Runs the built gen-check on gen's own output, on folders made here from
// pinned cases, and on small edits of them.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "gen_run.hpp"

namespace
{

const std::string crlf_words = line_break == "\r\n" ? "CR LF" : "LF";

GenResult run_check(const fs::path &dir, const std::string &args = "")
{
	return run_gen(dir, {.args = args, .program = GEN_CHECK_PATH});
}

void write_file(const fs::path &p, const std::string &bytes)
{
	std::ofstream(p, std::ios::binary) << bytes;
}

// The twenty files of a run whose case k was seeded with seed_of(k).
void write_folder(const fs::path &dir,
		  const std::function<time_t(int)> &seed_of)
{
	for (int k = 21; k <= 30; k++)
		for (const char *ext : {"in", "out"})
			write_file(dir / case_file(k, ext),
				   pinned_bytes(case_file(k, ext), seed_of(k)));
}

// gen-check finds the folder dir valid, with the cases alike as groups.
void expect_valid(const fs::path &dir, const std::string &groups)
{
	GenResult r = run_check(dir);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.out, "ten valid cases, line breaks " + crlf_words + "; " +
			     groups + line_break);
	EXPECT_EQ(r.status, 0);
}

TEST(GenCheck, PassesGensOwnRun)
{
	Scratch scratch;
	PinnedRun run = run_in_one_second(scratch);
	ASSERT_EQ(run.result.status, 0);
	expect_valid(scratch.dir(),
		     "1 distinct: 21=22=23=24=25=26=27=28=29=30");
}

TEST(GenCheck, NamesTheCasesThatAreAlike)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int k) {
		return static_cast<time_t>(k == 22 || k >= 26 ? 1000 : 2000);
	});
	expect_valid(scratch.dir(),
		     "2 distinct: 21=23=24=25, 22=26=27=28=29=30");
}

TEST(GenCheck, Usage)
{
	Scratch scratch;
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
	GenResult help = run_check(scratch.dir(), "--help");
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.out.rfind("usage: gen-check [FOLDER]", 0), 0u);
	EXPECT_EQ(help.err, "");
	for (const char *args : {"a b", "-x", "--verbose ."}) {
		GenResult r = run_check(scratch.dir(), args);
		EXPECT_EQ(r.status, 2) << args;
		EXPECT_EQ(r.out, "") << args;
		EXPECT_EQ(r.err.rfind("usage: gen-check [FOLDER]", 0), 0u)
		    << args;
	}
	// A folder named on the command line, the run folder's own.
	GenResult r = run_check(scratch.root, "run");
	EXPECT_EQ(r.status, 0) << r.err;
}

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
    {"line break at the end", ".22.in",
     [](std::string &s) {
	     s += "\n";
	     return at(s.size() - 1,
		       "expected the end of the file after value 100000, "
		       "found a line break; .22.out is not judged against it");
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
    {"answer off by one", ".30.out",
     [](std::string &s) {
	     std::string right = s;
	     s = std::to_string(std::stoll(s) + 1);
	     return "holds " + s + ", the answer is " + right;
     }},
    {"answer with a line break after it", ".30.out",
     [](std::string &s) {
	     s += line_break;
	     return at(s.size() - line_break.size(),
		       "expected the end of the file after the answer, found " +
			   std::string(line_break == "\n" ? "a line break"
							  : "a carriage "
							    "return"));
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
	GenResult r = run_check(scratch.dir());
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
	write_folder(scratch.dir(), [](int) { return time_t{1000}; });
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

	GenResult r = run_check(scratch.dir());
	EXPECT_EQ(r.err, "gen-check: .24.out: " +
			     std::string(std::strerror(ENOENT)) + line_break +
			     "gen-check: .26.in: " + std::strerror(ENOENT) +
			     "; .26.out is not judged against it" + line_break +
			     "gen-check: .28.out: holds " + old +
			     ", the answer is 0" + line_break);
	EXPECT_EQ(r.status, 1);
}

} // namespace
