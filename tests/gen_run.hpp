#pragma once

// Runs the built gen in fresh folders, and knows to the byte what each of
// its files must hold for a given clock second.

#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The C library's text-mode line break, in case files and messages alike.
extern const std::string line_break;

struct GenResult {
	int status;
	std::string out, err;
};

std::string slurp(const fs::path &p);
std::string case_file(int k, const char *ext);
std::vector<std::string> twenty_names();

// A new empty folder for gen to run in, inside a scratch folder that also
// takes its console output; all removed when the test is done.
struct Scratch {
	fs::path root;
	Scratch();
	~Scratch();
	fs::path dir() const;
	void renew() const; // empties the run folder for another try
};

struct RunOptions {
	std::string wrapper = "";	  // command put before gen
	std::string args = "";		  // gen's arguments
	std::string stdout_redirect = ""; // instead of a file of its own
	std::string stderr_redirect = ""; // the same for standard error
	std::string shell_setup = "";	// run by the shell first, ending in &&
	std::string program = GEN_PATH; // or GEN_CHECK_PATH
};

// p in UTF-8, whatever the host's code page.
std::string utf8(const fs::path &p);

GenResult run_gen(const fs::path &dir, const RunOptions &o = {});

// A run whose cases all had one seed, the clock second it ran in.
struct PinnedRun {
	GenResult result;
	time_t seed;
};

// Runs gen, in a folder made ready by setup, until a run starts and ends
// within one clock second, so that every case was seeded with it.
PinnedRun
run_in_one_second(const Scratch &scratch,
		  const std::function<void(const fs::path &)> &setup,
		  const std::function<GenResult(const fs::path &)> &run);
PinnedRun run_in_one_second(const Scratch &scratch, const RunOptions &o = {});

// What the file name holds in a run whose cases were seeded with seed.
const std::string &pinned_bytes(const std::string &name, time_t seed);

// name holds exactly the bytes of its file in a case seeded with seed.
void expect_file_pinned(const fs::path &dir, const std::string &name,
			time_t seed);

// Every file but those spared holds exactly the bytes of a case seeded
// with seed.  One failure line per file at most.
void expect_files_pinned(const fs::path &dir, time_t seed,
			 const std::set<std::string> &spared = {});

// The run failed as err says, on standard error alone, with status 1, and
// every file but those spared is exact.
void expect_named_alone(const fs::path &dir, const PinnedRun &run,
			const std::string &err,
			const std::set<std::string> &spared);

// Reads case k back with gen-check's reader and checks its answer with
// gen-check's, apart from the pinned bytes.
void expect_case_well_formed(const fs::path &dir, int k);
