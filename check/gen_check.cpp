// gen-check: proves the twenty case files that gen writes.  Reads every
// byte of each input file, computes each answer its own way and compares it
// with the answer file; on success says which cases are alike.
//
// usage: gen-check [FOLDER]      default: the current folder
//
// Exit status 0 if all twenty files are valid; 1 if any is not, after one
// line per faulty file on standard error; 2 on a usage error.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "case_reader.hpp"
#include "prefix_answer.hpp"

static const char usage[] =
    "usage: gen-check [FOLDER]\n"
    "Checks the case files .21.in, .21.out, ..., .30.in, .30.out in FOLDER\n"
    "(default: the current folder): every byte of each input file, and\n"
    "each answer against an answer computed here.  Faults go to standard\n"
    "error, one line per file; on success one line says which cases are\n"
    "alike.  Status 0: all valid; 1: a fault; 2: a usage error.\n";

static InputCase cases[10];
// One byte more than the longest valid file, so a longer one is seen.
static char file_bytes[input_file_max + 1];
static char why[160];

// Reads the file into file_bytes; returns its length, or -1 with the
// reason in why.
static long long read_file(const std::string &path)
{
	errno = 0;
	std::FILE *f = std::fopen(path.c_str(), "rb");
	if (f == nullptr) {
		std::snprintf(why, sizeof why, "%s",
			      std::strerror(errno != 0 ? errno : EIO));
		return -1;
	}
	errno = 0;
	std::size_t len = std::fread(file_bytes, 1, sizeof file_bytes, f);
	int err = std::ferror(f) ? (errno != 0 ? errno : EIO) : 0;
	std::fclose(f);
	if (err != 0) {
		std::snprintf(why, sizeof why, "%s", std::strerror(err));
		return -1;
	}
	return static_cast<long long>(len);
}

// Names the cases that are alike, as "21=22=23, 24, 25=26": each case with
// the later ones whose input files are identical to its own.
static void print_groups()
{
	bool listed[10] = {};
	int groups = 0;
	std::string line;
	for (int i = 0; i < 10; i++) {
		if (listed[i])
			continue;
		groups++;
		line += line.empty() ? "" : ", ";
		line += std::to_string(21 + i);
		for (int j = i + 1; j < 10; j++) {
			if (listed[j] || cases[j].m != cases[i].m ||
			    cases[j].crlf != cases[i].crlf ||
			    std::memcmp(cases[j].values, cases[i].values,
					sizeof cases[i].values) != 0)
				continue;
			listed[j] = true;
			line += "=" + std::to_string(21 + j);
		}
	}
	bool crlf = cases[0].crlf, mixed = false;
	for (const InputCase &c : cases)
		mixed = mixed || c.crlf != crlf;
	std::printf("ten valid cases, line breaks %s; %d distinct: %s\n",
		    mixed  ? "mixed LF and CR LF"
		    : crlf ? "CR LF"
			   : "LF",
		    groups, line.c_str());
}

int main(int argc, char **argv)
{
	if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
		std::fputs(usage, stdout);
		return 0;
	}
	if (argc > 2 || (argc == 2 && (argv[1][0] == '-' || argv[1][0] == 0))) {
		std::fputs(usage, stderr);
		return 2;
	}
	std::string folder = argc == 2 ? argv[1] : ".";
	if (folder.back() != '/' && folder.back() != '\\')
		folder += '/';

	int rval = 0;
	for (int k = 21; k <= 30; k++) {
		InputCase &c = cases[k - 21];
		char in[16], out[16];
		std::snprintf(in, sizeof in, ".%d.in", k);
		std::snprintf(out, sizeof out, ".%d.out", k);

		long long len = read_file(folder + in);
		bool input_valid =
		    len >= 0 &&
		    read_input_file(file_bytes, static_cast<std::size_t>(len),
				    c, why, sizeof why);
		if (!input_valid) {
			std::fprintf(stderr,
				     "gen-check: %s: %s; %s is not judged "
				     "against it\n",
				     in, why, out);
			rval = 1;
		}

		long long answer;
		len = read_file(folder + out);
		if (len < 0 ||
		    !read_answer_file(file_bytes, static_cast<std::size_t>(len),
				      answer, why, sizeof why)) {
			std::fprintf(stderr, "gen-check: %s: %s\n", out, why);
			rval = 1;
		} else if (input_valid) {
			long long want =
			    answer_by_prefix_sums(c.values, case_n, c.m);
			if (answer != want) {
				std::fprintf(stderr,
					     "gen-check: %s: holds %lld, the "
					     "answer is %lld\n",
					     out, answer, want);
				rval = 1;
			}
		}
	}
	if (rval == 0)
		print_groups();
	return rval;
}
