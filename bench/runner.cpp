// runner: times gen against the floor and baseline programs.
//
// usage: runner GEN FLOOR BASELINE [PAIRS]
//
// Runs the three alternately, each in a fresh empty folder, after one
// warm-up round, and prints the medians of the per-round CPU time ratios
// (user + sys) and each program's peak resident memory.  Linux only.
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
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct Sample {
	double cpu_ms;
	long peak_kib;
};

static Sample run_in(const fs::path &dir, const std::vector<std::string> &argv)
{
	fs::create_directories(dir);
	pid_t pid = fork();
	if (pid == 0) {
		if (chdir(dir.c_str()) != 0)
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
	    !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
		fprintf(stderr, "runner: %s: did not run cleanly\n",
			argv[0].c_str());
		exit(1);
	}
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

static double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	size_t n = v.size();
	return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char **argv)
{
	if (argc < 4) {
		fprintf(stderr, "usage: runner GEN FLOOR BASELINE [PAIRS]\n");
		return 2;
	}
	std::string gen = fs::absolute(argv[1]), floor = fs::absolute(argv[2]),
		    base = fs::absolute(argv[3]);
	int pairs = argc > 4 ? atoi(argv[4]) : 25;
	std::string tmpl = fs::temp_directory_path() / "gen-bench-XXXXXX";
	if (!mkdtemp(tmpl.data())) {
		perror("runner: mkdtemp");
		return 1;
	}
	fs::path root = tmpl;

	// Warm-up.  gen and baseline seeded in the same seconds must agree
	// byte for byte; retried when the clock turns over between them.
	std::string identical = "not checked (the clock kept turning over)";
	for (int i = 0; i < 5; i++) {
		fs::path g = root / ("warm-gen" + std::to_string(i));
		fs::path b = root / ("warm-base" + std::to_string(i));
		time_t t0 = time(nullptr);
		run_in(g, {gen});
		run_in(b, {base});
		if (time(nullptr) == t0) {
			identical = same_files(g, b) ? "yes" : "NO";
			break;
		}
	}
	std::vector<std::string> floor_argv = {floor};
	for (auto &name : case_names())
		floor_argv.push_back(
		    std::to_string(fs::file_size(root / "warm-gen0" / name)));
	run_in(root / "warm-floor", floor_argv);

	std::vector<double> vs_floor, vs_base, t_gen, t_floor, t_base;
	long peak_gen = 0, peak_floor = 0, peak_base = 0;
	for (int i = 0; i < pairs; i++) {
		fs::path d = root / std::to_string(i);
		Sample g = run_in(d / "gen", {gen});
		Sample f = run_in(d / "floor", floor_argv);
		Sample b = run_in(d / "baseline", {base});
		fs::remove_all(d);
		vs_floor.push_back(g.cpu_ms / f.cpu_ms);
		vs_base.push_back(g.cpu_ms / b.cpu_ms);
		t_gen.push_back(g.cpu_ms);
		t_floor.push_back(f.cpu_ms);
		t_base.push_back(b.cpu_ms);
		peak_gen = std::max(peak_gen, g.peak_kib);
		peak_floor = std::max(peak_floor, f.peak_kib);
		peak_base = std::max(peak_base, b.peak_kib);
	}
	fs::remove_all(root);

	printf("rounds: %d after a warm-up\n", pairs);
	printf("baseline output identical to gen: %s\n", identical.c_str());
	printf("median CPU time (user+sys): gen %.1f ms, floor %.1f ms, "
	       "baseline %.1f ms\n",
	       median(t_gen), median(t_floor), median(t_base));
	printf("median ratio gen/floor:    %.3f\n", median(vs_floor));
	printf("median ratio gen/baseline: %.3f\n", median(vs_base));
	printf("peak resident memory: gen %.2f MiB, floor %.2f MiB, "
	       "baseline %.2f MiB\n",
	       peak_gen / 1024.0, peak_floor / 1024.0, peak_base / 1024.0);
	return 0;
}
