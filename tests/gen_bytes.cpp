/*
 * Works out in memory the exact text gen must leave for a case seeded with a given second, and
 * compares the files of a folder with it. A run is timed first, the span of seconds is then
 * searched for the seed that fits each case, and the files are compared with the text for that
 * seed. The text is drawn from this process's own rand(), so a match needs gen to draw the same
 * sequence from the same seed.
 */
#include "gen_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "case_format.hpp"
#include "prefix_answer.hpp"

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

PinnedRun timed_run(const Scratch &scratch,
		    const std::function<void(const fs::path &)> &setup,
		    const std::function<RunResult(const fs::path &)> &run)
{
	scratch.renew();
	setup(scratch.dir());
	// Read after setup, so that a slow setup does not widen the span of seconds searched for
	// seeds.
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
	// EXPECT and not ASSERT, which can only be used in a function returning void.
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
	// Kept by seed for the whole process; a map's elements stay in place as others are added, so
	// references handed out earlier remain good.
	static std::map<time_t, CaseBytes> made;
	auto found = made.find(t);
	if (found != made.end())
		return found->second;

	// Restarts the process-wide sequence; M must be drawn before the values, as the order of draws
	// decides them all.
	srand(static_cast<unsigned>(t));
	auto value = [] {
		long long r[3];
		for (auto &d : r)
			d = rand() * 32768LL / (RAND_MAX + 1LL);
		long long x = 1000 * r[0] + 1000000 * r[1] + 10000000 * r[2];
		// The result lies in 0 to 1000000000 and is x - 1 modulo 1000000001: draws 1, 0, 0 make x
		// 1000 and give 999, while x = 0 gives 1000000000.
		return (x % 1000000001 + 1000000000) % 1000000001;
	};
	CaseBytes c;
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

void expect_same_bytes(const std::string &got, const std::string &want,
		       const std::string &what)
{
	if (got == want)
		return;
	// Stops at the end of the shorter text: "12" against "123" parts at byte 2, where substr still
	// allows an empty piece.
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
	// Captures copies, since the returned function outlives the arguments.
	return [=](const std::string &name, time_t seed) {
		return spared.count(name) > 0 ||
		       slurp(dir / name) == pinned_bytes(name, seed);
	};
}

std::vector<time_t> case_seeds(const PinnedRun &run, const FileMatch &match)
{
	std::vector<time_t> seeds;
	time_t from = run.start;
	for (int k = 21; k <= 30; k++) {
		// In a run from 100 to 102, a case matching at 101 makes the next start at 101, so seeds
		// never go backwards.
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
	// A failed ASSERT returns from here, so c and answer are read only after a successful parse.
	ASSERT_TRUE(parse_input_file(in.data(), in.size(), c, why, sizeof why))
	    << why;
	EXPECT_EQ(c.crlf, crlf_host);
	long long answer;
	ASSERT_TRUE(
	    parse_answer_file(out.data(), out.size(), answer, why, sizeof why))
	    << why;
	EXPECT_EQ(answer, answer_by_prefix_sums(c.values, case_n, c.m));
}
