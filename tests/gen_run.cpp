/*
 * Runs the program at GEN_PATH through the shell in a scratch directory and checks the twenty case
 * files found there. The expected bytes come from a time_t seed, so a run is repeated until it
 * starts and ends within one clock second, and that second is then the seed handed to the pinned
 * comparisons. The comparisons rebuild the input and answer with rand() in this process and cache
 * them per seed. The well-formedness check needs no seed: it parses a case and solves it again.
 */
#include "gen_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <stdlib.h> // _wsystem
#else
#include <sys/wait.h>
#endif

#ifdef _WIN32
const std::string line_break = "\r\n";
// Without /d, cmd would not switch drives when the scratch directory is on another one.
static const std::string change_dir = "cd /d ";
#else
const std::string line_break = "\n";
static const std::string change_dir = "cd ";
#endif

std::string slurp(const fs::path &p)
{
	// Binary mode keeps "\r\n" intact for byte comparisons. A file that can't be opened reads as
	// an empty string.
	std::ifstream f(p, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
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
	auto *info = testing::UnitTest::GetInstance()->current_test_info();
	std::string name = info->name();
	// Parameterized test names contain '/', which would otherwise split the directory name into
	// two path levels.
	std::replace(name.begin(), name.end(), '/', '-');
	// A space and letters outside ASCII, as in a user's own folder.
	std::string tail = name + " " + std::to_string(std::random_device()());
	root = fs::temp_directory_path() /
	       (u8"gen test José " + std::u8string(tail.begin(), tail.end()));
	fs::remove_all(root);
	fs::create_directories(root / "run");
	// canonical() needs an existing path, so this follows the creation.
	root = fs::canonical(root);
}

Scratch::~Scratch()
{
	std::error_code ec;
	// The error_code overload keeps a failed removal from throwing out of the destructor.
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

GenResult run_gen(const fs::path &dir, const RunOptions &o)
{
	// The captures sit beside the run directory, so they don't mix with the files the program
	// writes and renew() leaves them alone.
	fs::path out = dir.parent_path() / "stdout.txt";
	fs::path err = dir.parent_path() / "stderr.txt";
	// With a caller's own redirect nothing here recreates stdout.txt, so an earlier capture would
	// be returned as this run's output.
	fs::remove(out);
	std::string redirect = o.stdout_redirect.empty()
				   ? "> \"" + utf8(out) + "\""
				   : o.stdout_redirect;
	std::string err_redirect = o.stderr_redirect.empty()
				       ? "2> \"" + utf8(err) + "\""
				       : o.stderr_redirect;
	std::string cmd = change_dir + "\"" + utf8(dir) + "\" && " +
			  o.shell_setup + o.wrapper + " \"" GEN_PATH "\" " +
			  o.args + " " + redirect + " " + err_redirect;
#ifdef _WIN32
	// Wide: the narrow form reads the command in the ANSI code page.
	cmd = "\"" + cmd + "\"";
	int status = _wsystem(
	    fs::path(std::u8string(cmd.begin(), cmd.end())).wstring().c_str());
#else
	int raw = std::system(cmd.c_str());
	// A shell ended by a signal gives -1, which no normal exit status (0 to 255) equals.
	int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
	return {status, fs::exists(out) ? slurp(out) : "",
		fs::exists(err) ? slurp(err) : ""};
}

PinnedRun
run_in_one_second(const Scratch &scratch,
		  const std::function<void(const fs::path &)> &setup,
		  const std::function<GenResult(const fs::path &)> &run)
{
	// Each attempt starts from an emptied directory and repeats the setup, which runs before the
	// clock is read and so doesn't count. A run that takes a second or more can't succeed here.
	for (int attempt = 0; attempt < 20; attempt++) {
		scratch.renew();
		setup(scratch.dir());
		time_t before = time(nullptr);
		GenResult r = run(scratch.dir());
		if (time(nullptr) == before)
			return {r, before};
	}
	ADD_FAILURE() << "the clock never held still for one run";
	return {{-1, "", ""}, 0};
}

PinnedRun run_in_one_second(const Scratch &scratch, const RunOptions &o)
{
	return run_in_one_second(
	    scratch, [](const fs::path &) {},
	    [&](const fs::path &dir) { return run_gen(dir, o); });
}

// Reads a plain decimal number at s[pos]: digits only, no leading zero.
static bool read_number(const std::string &s, size_t &pos, long long &v)
{
	// Stopping at 12 digits keeps v from overflowing, while more than 10 is still refused. "0"
	// passes, "007" and an empty run fail; pos moves past the digits either way.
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
	// Values must not be negative, so that the prefixes are sorted for the search. For each end j,
	// the smallest prefix not below prefix[j] - m gives the largest allowed sum. With {2, 3, 4}
	// and m = 6 the prefixes are 0, 2, 5, 9; the ends give 2, 5 and 4, so the answer is 5.
	// Including j itself means a match exists for any m >= 0, if only the empty run.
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
	// Map references survive later insertions, so results already handed out stay valid.
	static std::map<time_t, CaseBytes> made;
	auto found = made.find(t);
	if (found != made.end())
		return found->second;

	// The draw order matters: M comes first, then the values, and an extra rand() call would shift
	// everything after it.
	srand(static_cast<unsigned>(t));
	auto value = [] {
		long long r[3];
		for (auto &d : r)
			d = rand() * 32768LL / (RAND_MAX + 1LL);
		// The sum needs 64 bits. The next line maps it to 0..1000000000: 0 becomes 1000000000 and
		// 1000 becomes 999.
		long long x = 1000 * r[0] + 1000000 * r[1] + 10000000 * r[2];
		return (x % 1000000001 + 1000000000) % 1000000001;
	};
	CaseBytes c;
	long long m = value();
	c.in = "100000 " + decimal(m) + line_break;
	std::vector<long long> values(100000);
	for (auto &v : values) {
		v = value();
		c.in += decimal(v) + " ";
	}
	c.out = decimal(prefix_sum_answer(values, m));
	return made[t] = c;
}

// One line for a mismatch, not a dump of a megabyte.
static void expect_same_bytes(const std::string &got, const std::string &want,
			      const std::string &what)
{
	if (got == want)
		return;
	// If one string is a prefix of the other, this is the shorter length, where substr() still
	// yields an empty string.
	size_t at =
	    std::mismatch(got.begin(), got.end(), want.begin(), want.end())
		.first -
	    got.begin();
	ADD_FAILURE() << what << ": " << got.size() << " bytes, want "
		      << want.size() << "; first difference at byte " << at
		      << ": '" << got.substr(at, 20) << "' for '"
		      << want.substr(at, 20) << "'";
}

const std::string &pinned_bytes(const std::string &name, time_t seed)
{
	const CaseBytes &want = case_bytes_for(seed);
	bool input = name.size() > 3 && name.substr(name.size() - 3) == ".in";
	return input ? want.in : want.out;
}

void expect_file_pinned(const fs::path &dir, const std::string &name,
			time_t seed)
{
	expect_same_bytes(slurp(dir / name), pinned_bytes(name, seed), name);
}

void expect_files_pinned(const fs::path &dir, time_t seed,
			 const std::set<std::string> &spared)
{
	for (auto &name : twenty_names())
		if (!spared.count(name))
			expect_file_pinned(dir, name, seed);
}

void expect_case_well_formed(const fs::path &dir, int k)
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
		// Must precede the next check, which reads in[pos].
		ASSERT_LT(pos, in.size()) << "last value lacks its space";
		ASSERT_EQ(in[pos], ' ') << "after value " << values.size();
		pos++;
		values.push_back(v);
	}
	ASSERT_EQ(values.size(), 100000u);

	size_t apos = 0;
	long long answer;
	ASSERT_TRUE(read_number(ans, apos, answer)) << "answer '" << ans << "'";
	// Nothing may follow the answer, not even a line break.
	ASSERT_EQ(apos, ans.size()) << "answer '" << ans << "'";
	EXPECT_EQ(answer, prefix_sum_answer(values, m));
}
