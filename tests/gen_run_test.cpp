// Runs the built gen in fresh folders and checks every byte it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32
static const std::string line_break = "\r\n";
static const std::string change_dir = "cd /d ";
#else
static const std::string line_break = "\n";
static const std::string change_dir = "cd ";
#endif

struct GenResult {
	int status;
	std::string out, err;
};

static std::string slurp(const fs::path &p)
{
	std::ifstream f(p, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

static std::string case_file(int k, const char *ext)
{
	char name[16];
	std::snprintf(name, sizeof name, ".%d.%s", k, ext);
	return name;
}

// A new empty folder for gen to run in, inside a scratch folder that also
// takes its console output; all removed when the test is done.
struct Scratch {
	fs::path root;
	Scratch()
	{
		auto *info =
		    testing::UnitTest::GetInstance()->current_test_info();
		root = fs::temp_directory_path() /
		       ("gen-test-" + std::string(info->name()) + "-" +
			std::to_string(std::random_device()()));
		fs::remove_all(root);
		fs::create_directories(root / "run");
	}
	~Scratch()
	{
		std::error_code ec;
		fs::remove_all(root, ec);
	}
	fs::path dir() const
	{
		return root / "run";
	}
};

static GenResult run_gen(const fs::path &dir, const std::string &args = "",
			 const std::string &stdout_redirect = "")
{
	fs::path out = dir.parent_path() / "stdout.txt";
	fs::path err = dir.parent_path() / "stderr.txt";
	std::string redirect = stdout_redirect.empty()
				   ? "> \"" + out.string() + "\""
				   : stdout_redirect;
	std::string cmd = change_dir + "\"" + dir.string() +
			  "\" && \"" GEN_PATH "\" " + args + " " + redirect +
			  " 2> \"" + err.string() + "\"";
#ifdef _WIN32
	int status = std::system(("\"" + cmd + "\"").c_str());
#else
	int raw = std::system(cmd.c_str());
	int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
	return {status, fs::exists(out) ? slurp(out) : "", slurp(err)};
}

// Reads a plain decimal number at s[pos]: digits only, no leading zero.
static bool read_number(const std::string &s, size_t &pos, long long &v)
{
	size_t start = pos;
	v = 0;
	while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' &&
	       pos - start < 12)
		v = v * 10 + (s[pos++] - '0');
	size_t len = pos - start;
	return len > 0 && len <= 10 && !(len > 1 && s[start] == '0');
}

// Largest run sum not above m, by prefix sums and binary search.
static long long prefix_sum_answer(const std::vector<long long> &v, long long m)
{
	std::vector<long long> prefix(v.size() + 1, 0);
	for (size_t i = 0; i < v.size(); i++)
		prefix[i + 1] = prefix[i] + v[i];
	long long best = 0;
	for (size_t j = 1; j < prefix.size(); j++) {
		auto first = std::lower_bound(
		    prefix.begin(), prefix.begin() + j + 1, prefix[j] - m);
		best = std::max(best, prefix[j] - *first);
	}
	return best;
}

static void expect_case_correct(const fs::path &dir, int k)
{
	SCOPED_TRACE("case " + std::to_string(k));
	std::string in = slurp(dir / case_file(k, "in"));
	std::string ans = slurp(dir / case_file(k, "out"));

	const std::string head = "100000 ";
	ASSERT_EQ(in.compare(0, head.size(), head), 0) << "header";
	size_t pos = head.size();
	long long m;
	ASSERT_TRUE(read_number(in, pos, m)) << "M";
	ASSERT_LE(m, 1000000000);
	ASSERT_EQ(in.compare(pos, line_break.size(), line_break), 0)
	    << "line break after the header";
	pos += line_break.size();

	std::vector<long long> values;
	while (pos < in.size()) {
		long long v;
		ASSERT_TRUE(read_number(in, pos, v))
		    << "value " << values.size() << " at byte " << pos;
		ASSERT_LE(v, 1000000000);
		ASSERT_LT(pos, in.size()) << "last value lacks its space";
		ASSERT_EQ(in[pos], ' ') << "after value " << values.size();
		pos++;
		values.push_back(v);
	}
	ASSERT_EQ(values.size(), 100000u);

	size_t apos = 0;
	long long answer;
	ASSERT_TRUE(read_number(ans, apos, answer)) << "answer '" << ans << "'";
	ASSERT_EQ(apos, ans.size()) << "answer '" << ans << "'";
	EXPECT_EQ(answer, prefix_sum_answer(values, m));
}

static std::set<std::string> twenty_names()
{
	std::set<std::string> names;
	for (int k = 21; k <= 30; k++) {
		names.insert(case_file(k, "in"));
		names.insert(case_file(k, "out"));
	}
	return names;
}

static void expect_clean_run(const fs::path &dir, const GenResult &r)
{
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, "");
	std::set<std::string> names;
	for (auto &e : fs::directory_iterator(dir))
		names.insert(e.path().filename().string());
	EXPECT_EQ(names, twenty_names());
	for (int k = 21; k <= 30; k++)
		expect_case_correct(dir, k);
}

TEST(GenRun, WritesTwentyCorrectFilesWithOrWithoutArguments)
{
	for (std::string args : {"", "-h --help 7 out.txt"}) {
		SCOPED_TRACE("arguments '" + args + "'");
		Scratch scratch;
		fs::path dir = scratch.dir();
		expect_clean_run(dir, run_gen(dir, args));
	}
}

TEST(GenRun, OverwritesEarlierFiles)
{
	Scratch scratch;
	fs::path dir = scratch.dir();
	for (auto &name : twenty_names())
		std::ofstream(dir / name, std::ios::binary)
		    << std::string(2000000, '7') << "\n-1 x";
	expect_clean_run(dir, run_gen(dir));
}

#ifndef _WIN32
TEST(GenRun, ClosedStandardOutputIsANormalRun)
{
	Scratch scratch;
	fs::path dir = scratch.dir();
	GenResult r = run_gen(dir, "", ">&-");
	expect_clean_run(dir, r);
}
#endif

// A file that cannot be created or written is named on standard error, the
// status is 1, and every other case is still complete and correct.
TEST(GenRun, ReportsAFileThatFails)
{
	struct Fault {
		const char *file;
		int reason; // errno of the message; 0 where the host's varies
		bool posix_only;
	} faults[] = {
#ifdef _WIN32
	    {".25.in", 0, false},
#else
	    {".25.in", EISDIR, false},
	    {".23.in", ENOSPC, true},
	    {".30.out", ENOSPC, true},
#endif
	};
	for (auto f : faults) {
		SCOPED_TRACE(f.file);
		Scratch scratch;
		fs::path dir = scratch.dir();
		if (f.posix_only)
			fs::create_symlink("/dev/full", dir / f.file);
		else
			fs::create_directory(dir / f.file);

		GenResult r = run_gen(dir);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.out, "");
		std::string want = std::string("gen: ") + f.file + ": ";
		if (f.reason != 0)
			EXPECT_EQ(r.err, want + std::strerror(f.reason) + "\n");
		else
			EXPECT_TRUE(r.err.rfind(want, 0) == 0 &&
				    r.err.find('\n') == r.err.size() - 1)
			    << r.err;
		int bad = std::atoi(f.file + 1);
		for (int k = 21; k <= 30; k++)
			if (k != bad)
				expect_case_correct(dir, k);
	}
}
