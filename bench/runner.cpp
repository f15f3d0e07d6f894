// runner: times gen against the floors and the printf baseline, and
// gen-check on gen's files and others, and against a plain checker.
//
// usage: runner GEN FLOOR BASELINE GEN-CHECK PLAIN-CHECK [ROUNDS]
//
// Runs gen, the floor with each of its draws and the baseline in turn, each
// in a fresh empty folder, after a warm-up, then gen-check in gen's folder,
// in three folders whose answers need long runs (value k, then 99,999
// zeros, so nearly every prefix equal; windows of 50,000 values; 50,000
// zeros before 50,000 ones), in ten distinct cases of gen's own kind, in
// ten longer ones and in ten of one-digit values, and the plain checker
// in the last, and prints each one's median CPU time (user + sys), the
// median of gen's per-round ratio to it, and the median of its peak
// resident memory, then how each goal fares.
// The programs' own output is dropped, so that the table stands alone.
// Exits 1 if a goal is missed, if gen and the baseline write different
// files in the same clock second, or if a program fails (gen-check finding
// a fault in a folder among them).  Its folder in TMPDIR is removed
// however it ends but by a signal, which bench/run.sh covers.  Linux
// only.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "value_source.hpp"
#include "write_case.hpp"

namespace fs = std::filesystem;

// The runner's folder in TMPDIR, removed when it ends.
static fs::path root;

[[noreturn]] static void fail(const char *why)
{
	fprintf(stderr, "runner: %s\n", why);
	std::error_code ec;
	fs::remove_all(root, ec);
	exit(1);
}

struct Sample {
	double cpu_ms;
	long peak_kib;
};

static Sample run_in(const fs::path &dir, const std::vector<std::string> &argv)
{
	fs::create_directories(dir);
	pid_t pid = fork();
	if (pid == 0) {
		int null = open("/dev/null", O_WRONLY);
		if (chdir(dir.c_str()) != 0 || null < 0 || dup2(null, 1) < 0)
			_exit(127);
		std::vector<char *> args;
		for (auto &a : argv)
			args.push_back(const_cast<char *>(a.c_str()));
		args.push_back(nullptr);
		execv(args[0], args.data());
		_exit(127);
	}
	int status;
	struct rusage ru;
	if (pid < 0 || wait4(pid, &status, 0, &ru) != pid ||
	    !WIFEXITED(status) || WEXITSTATUS(status) != 0)
		fail((argv[0] + ": did not run cleanly").c_str());
	double ms = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
		    (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
	return {ms, ru.ru_maxrss};
}

static std::string slurp(const fs::path &p)
{
	std::ifstream f(p, std::ios::binary);
	return {std::istreambuf_iterator<char>(f), {}};
}

static std::vector<std::string> case_names()
{
	std::vector<std::string> names;
	char name[16];
	for (int k = 21; k <= 30; k++) {
		snprintf(name, sizeof name, ".%d.in", k);
		names.push_back(name);
		snprintf(name, sizeof name, ".%d.out", k);
		names.push_back(name);
	}
	return names;
}

static bool same_files(const fs::path &a, const fs::path &b)
{
	for (auto &name : case_names())
		if (slurp(a / name) != slurp(b / name))
			return false;
	return true;
}

// Ten distinct valid cases in dir, M 1000000000: value k first in case k,
// then 99999 of value.  Their answers by hand: k where value is 0; where
// it is 20000, M itself, 50000 values of 20000.
static void write_shape(const fs::path &dir, int value)
{
	fs::create_directories(dir);
	for (int k = 21; k <= 30; k++) {
		std::string in =
		    "100000 1000000000\n" + std::to_string(k) + " ";
		for (int i = 1; i < 100000; i++)
			in += std::to_string(value) + " ";
		std::ofstream(dir / ("." + std::to_string(k) + ".in")) << in;
		std::ofstream(dir / ("." + std::to_string(k) + ".out"))
		    << (value == 0 ? k : 1000000000);
	}
}

// Ten distinct valid cases in dir, M 1000000000: 50000 zeros, 49999
// ones, then value k in case k.  Every run that ends past the zeros can
// start anywhere among them, and its shortest form starts after them: the
// answer by hand is 49999 + k.
static void write_zeros_then_ones(const fs::path &dir)
{
	fs::create_directories(dir);
	for (int k = 21; k <= 30; k++) {
		std::string in = "100000 1000000000\n";
		for (int i = 0; i < 50000; i++)
			in += "0 ";
		for (int i = 0; i < 49999; i++)
			in += "1 ";
		in += std::to_string(k) + " ";
		std::ofstream(dir / ("." + std::to_string(k) + ".in")) << in;
		std::ofstream(dir / ("." + std::to_string(k) + ".out"))
		    << 49999 + k;
	}
}

// The seed of the case that write_gen_kind writes next.
static unsigned next_seed;
static void seed_next()
{
	seed_draws(next_seed);
}

// Ten distinct cases in dir as gen writes them, each from a seed of its
// own: what a setter who keeps cases from ten runs checks.  Written by a
// child, so that the runner's own memory, which each child it forks
// starts with, stays small for the peaks measured.
static void write_gen_kind(const fs::path &dir)
{
	fs::create_directories(dir);
	pid_t pid = fork();
	if (pid == 0) {
		if (chdir(dir.c_str()) != 0)
			_exit(1);
		for (int k = 21; k <= 30; k++) {
			next_seed = 1000 + static_cast<unsigned>(k);
			if (!write_case(k, seed_next))
				_exit(1);
		}
		_exit(0);
	}
	int status;
	if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0)
		fail("could not write gen's kind");
}

// Ten distinct valid cases in dir, each from a seed of its own: M drawn
// from 0 to m_most, each value as value draws it.  Their answers by a
// window scan of the bench's own.
static void write_drawn(const fs::path &dir, long long m_most,
			long long (*value)(std::mt19937_64 &))
{
	fs::create_directories(dir);
	std::vector<long long> v(100000);
	for (int k = 21; k <= 30; k++) {
		std::mt19937_64 rng(k);
		long long m =
		    std::uniform_int_distribution<long long>(0, m_most)(rng);
		std::string in = "100000 " + std::to_string(m) + "\n";
		for (auto &x : v) {
			x = value(rng);
			in += std::to_string(x) + " ";
		}
		long long best = 0, sum = 0;
		for (size_t lo = 0, hi = 0; hi < v.size(); hi++) {
			for (sum += v[hi]; sum > m; lo++)
				sum -= v[lo];
			best = std::max(best, sum);
		}
		std::ofstream(dir / ("." + std::to_string(k) + ".in")) << in;
		std::ofstream(dir / ("." + std::to_string(k) + ".out")) << best;
	}
}

// Longer than gen's: half the values 1000000000, the others from 0 to
// 1000000000.
static long long half_ten_digits(std::mt19937_64 &rng)
{
	return rng() % 2 ? 1000000000
			 : std::uniform_int_distribution<long long>(
			       0, 1000000000)(rng);
}

// The shortest valid files, whose answers need runs of thousands.
static long long one_digit(std::mt19937_64 &rng)
{
	return static_cast<long long>(rng() % 10);
}

static double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	size_t n = v.size();
	return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char **argv)
{
	const char *usage = "usage: runner GEN FLOOR BASELINE GEN-CHECK "
			    "PLAIN-CHECK [ROUNDS]\n";
	if (argc < 6 || argc > 7) {
		fputs(usage, stderr);
		return 2;
	}
	int rounds = 30;
	if (argc == 7) {
		char *end;
		long n = strtol(argv[6], &end, 10);
		if (*argv[6] == '\0' || *end != '\0' || n < 1 || n > 100000) {
			fprintf(stderr,
				"runner: rounds: not a count from 1 "
				"to 100000: %s\n",
				argv[6]);
			return 2;
		}
		rounds = static_cast<int>(n);
	}
	std::string gen = fs::absolute(argv[1]), floor = fs::absolute(argv[2]),
		    base = fs::absolute(argv[3]), check = fs::absolute(argv[4]),
		    plain = fs::absolute(argv[5]);
	std::string tmpl = fs::temp_directory_path() / "gen-bench-XXXXXX";
	if (!mkdtemp(tmpl.data())) {
		perror("runner: mkdtemp");
		return 1;
	}
	root = tmpl;

	// Warm-up.  gen and baseline seeded in the same seconds must agree
	// byte for byte; retried when the clock turns over between them.
	int identical = -1;
	fs::path sizes_from;
	for (int i = 0; i < 5 && identical < 0; i++) {
		fs::path g = root / ("warm-gen" + std::to_string(i));
		fs::path b = root / ("warm-base" + std::to_string(i));
		time_t t0 = time(nullptr);
		run_in(g, {gen});
		run_in(b, {base});
		sizes_from = g;
		if (time(nullptr) == t0)
			identical = same_files(g, b);
	}
	if (identical == 0)
		fail("gen and baseline wrote different files in the same "
		     "second");
	std::vector<std::string> sizes;
	for (auto &name : case_names())
		sizes.push_back(
		    std::to_string(fs::file_size(sizes_from / name)));
	std::vector<std::string> floor_rand = {floor, "rand"},
				 floor_r = {floor, "random_r"};
	floor_rand.insert(floor_rand.end(), sizes.begin(), sizes.end());
	floor_r.insert(floor_r.end(), sizes.begin(), sizes.end());
	run_in(root / "warm-floor-rand", floor_rand);
	run_in(root / "warm-floor-r", floor_r);

	fs::path zeros = root / "zeros", wide = root / "wide",
		 zeros_ones = root / "zeros-ones", gen_kind = root / "gen-kind",
		 half_ten = root / "half-ten", one_dig = root / "one-digit";
	write_shape(zeros, 0);
	write_shape(wide, 20000);
	write_zeros_then_ones(zeros_ones);
	write_gen_kind(gen_kind);
	write_drawn(half_ten, 1000000000, half_ten_digits);
	write_drawn(one_dig, 100000, one_digit);

	// Where a program runs: a new folder each round; the round's folder
	// of gen, which gen writes and gen-check, after it, checks; or a
	// folder made above.
	enum Where { new_folder, gens_folder, made };
	struct Program {
		const char *name;
		std::vector<std::string> argv;
		Where where;
		fs::path folder = {}; // where made
		std::vector<double> ms = {}, gen_ratio = {}, peak_mib = {};
	} programs[] = {
	    {"gen", {gen}, gens_folder},
	    {"random_r floor", floor_r, new_folder},
	    {"rand() floor", floor_rand, new_folder},
	    {"printf baseline", {base}, new_folder},
	    {"gen-check", {check}, gens_folder},
	    {"check all 0s", {check}, made, zeros},
	    {"check 50000-runs", {check}, made, wide},
	    {"check 0s then 1s", {check}, made, zeros_ones},
	    {"check gen's kind", {check}, made, gen_kind},
	    {"check half 10-dig", {check}, made, half_ten},
	    {"check 1-digit", {check}, made, one_dig},
	    {"plain check 1-dig", {plain}, made, one_dig},
	};
	auto row = [&](const char *name) -> Program & {
		for (auto &p : programs)
			if (std::string(p.name) == name)
				return p;
		fail((std::string("no row ") + name).c_str());
	};
	Program &gen_row = row("gen"), &checker = row("gen-check"),
		&one_digit_check = row("check 1-digit"),
		&plain_check = row("plain check 1-dig");
	std::vector<double> over_plain; // gen-check's time over the plain one's
	for (int i = 0; i < rounds; i++) {
		fs::path d = root / std::to_string(i);
		int j = 0;
		for (auto &p : programs) {
			fs::path where = p.where == made ? p.folder
					 : p.where == gens_folder
					     ? d / "gen"
					     : d / std::to_string(j);
			Sample s = run_in(where, p.argv);
			j++;
			p.ms.push_back(s.cpu_ms);
			p.peak_mib.push_back(s.peak_kib / 1024.0);
		}
		fs::remove_all(d);
		for (auto &p : programs)
			p.gen_ratio.push_back(gen_row.ms.back() / p.ms.back());
		over_plain.push_back(one_digit_check.ms.back() /
				     plain_check.ms.back());
	}
	fs::remove_all(root);

	printf("rounds: %d after a warm-up\n", rounds);
	printf("baseline output identical to gen: %s\n",
	       identical > 0 ? "yes" : "not checked (the clock kept turning)");
	printf("%-18s %12s %12s %10s\n", "program", "median CPU", "gen/this",
	       "peak RSS");
	for (auto &p : programs)
		printf("%-18s %9.1f ms %12.3f %6.2f MiB\n", p.name,
		       median(p.ms), median(p.gen_ratio), median(p.peak_mib));
	double check_share = 1 / median(checker.gen_ratio);
	double most_peak = 0;
	for (auto &p : programs)
		if (p.argv[0] == check)
			most_peak = std::max(most_peak, median(p.peak_mib));
	printf("gen-check on gen's folder: %.3f times gen's CPU time\n",
	       check_share);
	// The floor does little but write files, so that gen's ratio to it
	// moves with what a write costs on the host: a figure, not a goal.
	printf("figure: gen / random_r floor: %.3f\n",
	       median(row("random_r floor").gen_ratio));
	printf("figure: gen-check / plain checker on one-digit cases: %.3f\n",
	       median(over_plain));
	// The goals.  A busy machine moves the figures: each goal has room
	// above what a quiet host measures, and a busy or slower one may miss
	// the closest.
	bool missed = false;
	auto goal = [&](const char *what, double got, double most) {
		bool met = got <= most;
		printf("goal: %s at most %.2f: %.3f, %s\n", what, most, got,
		       met ? "met" : "missed");
		missed = missed || !met;
	};
	auto share = [&](const char *name) {
		return 1 / median(row(name).gen_ratio);
	};
	goal("gen / printf baseline", median(row("printf baseline").gen_ratio),
	     0.29);
	goal("gen's peak RSS in MiB", median(gen_row.peak_mib), 3.0);
	goal("gen-check / gen", check_share, 0.32);
	goal("gen-check on ten cases of gen's kind / gen",
	     share("check gen's kind"), 1.0);
	goal("gen-check on ten cases of half 10 digits / gen",
	     share("check half 10-dig"), 1.1);
	goal("gen-check on all 0s / gen", share("check all 0s"), 0.45);
	goal("gen-check on 50000-runs / gen", share("check 50000-runs"), 0.6);
	goal("gen-check on 0s then 1s / gen", share("check 0s then 1s"), 0.43);
	goal("gen-check / plain checker on one-digit cases", median(over_plain),
	     1.85);
	goal("gen-check's peak RSS in MiB on gen's folder",
	     median(checker.peak_mib), 5.6);
	goal("gen-check's peak RSS in MiB on any folder", most_peak, 10.0);
	return missed ? 1 : 0;
}
