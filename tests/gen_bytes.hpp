#pragma once

// gen's expected bytes: what each of its files must hold for a given clock
// second, and runs of gen checked against them.

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "processes.hpp"
#include "scratch.hpp"

std::string case_file(int k, const char *ext);
std::vector<std::string> twenty_names();

// A run and the clock seconds it began and ended in: each case was seeded
// with one of them, a case never with an earlier one than the case before.
struct PinnedRun {
	RunResult result;
	time_t start, end;
};

// Runs gen once, in a folder made ready by setup.
PinnedRun timed_run(const Scratch &scratch,
		    const std::function<void(const fs::path &)> &setup,
		    const std::function<RunResult(const fs::path &)> &run);
PinnedRun timed_run(const Scratch &scratch, const RunOptions &o = {});

// gen's own folder: one run of gen in scratch's, which must succeed.
PinnedRun gens_folder(const Scratch &scratch);

// What the file name holds in a run whose cases were seeded with seed.
const std::string &pinned_bytes(const std::string &name, time_t seed);

// Tells whether the file name in dir holds what a case seeded with seed
// leaves there.
using FileMatch = std::function<bool(const std::string &name, time_t seed)>;

// The seed of each case of run in dir, cases 21 to 30 in turn: the first
// second from the case before's seed to the run's end at which every file
// of the case matches; where none does, the case before's.
std::vector<time_t> case_seeds(const PinnedRun &run, const FileMatch &match);

// Matches a file when it is one of those spared or holds its pinned bytes.
FileMatch exact_but(const fs::path &dir, const std::set<std::string> &spared);

// got is want, or one failure line for what says where they part: not a
// dump of a megabyte.
void expect_same_bytes(const std::string &got, const std::string &want,
		       const std::string &what);

// Writes into dir, made where it is missing, the twenty files of a run
// whose case k was seeded with seed_of(k).
void write_folder(const fs::path &dir,
		  const std::function<time_t(int)> &seed_of);

// name holds exactly the bytes of its file in a case seeded with seed.
void expect_file_pinned(const fs::path &dir, const std::string &name,
			time_t seed);

// Every file but those spared holds exactly the bytes of its case, each
// case seeded with a second of the run.  One failure line per file at
// most.
void expect_files_pinned(const fs::path &dir, const PinnedRun &run,
			 const std::set<std::string> &spared = {});

// The run failed as err says, on standard error alone, with status 1, and
// every file but those spared is exact.
void expect_named_alone(const fs::path &dir, const PinnedRun &run,
			const std::string &err,
			const std::set<std::string> &spared);

// Reads case k back with gen-check's reader and checks its answer with
// gen-check's, apart from the pinned bytes.
void expect_case_well_formed(const fs::path &dir, int k);
