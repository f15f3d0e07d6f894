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

#include "case_reader.hpp"
#include "prefix_answer.hpp"

static const char usage[] =
    "usage: gen-check [FOLDER]\n"
    "Checks the case files .21.in, .21.out, ..., .30.in, .30.out in FOLDER\n"
    "(default: the current folder): every byte of each input file, and\n"
    "each answer against an answer computed here.  Faults go to standard\n"
    "error, one line per file; on success one line says which cases are\n"
    "alike.  Status 0: all valid; 1: a fault; 2: a usage error.\n";

// Each case's input file as read, and one byte more than the longest
// valid one, so that a longer one is seen; then the answer file.
static char in_bytes[10][input_file_max + 1];
static std::size_t in_len[10];
static char out_bytes[input_file_max + 1];
// The case whose input file case k's is identical to: the first of them.
static int same_as[10];
static bool crlf[10];
static long long answers[10]; // of the valid input files
static InputCase scratch_case;
static char why[160];
static char path[4096];

// Reads the file into buf of size bytes; returns its length, or -1 with
// the reason in why.
static long long read_file(const char *path, char *buf, std::size_t size)
{
	errno = 0;
	std::FILE *f = std::fopen(path, "rb");
	if (f == nullptr) {
		std::snprintf(why, sizeof why, "%s",
			      std::strerror(errno != 0 ? errno : EIO));
		return -1;
	}
	errno = 0;
	std::size_t len = std::fread(buf, 1, size, f);
	int err = std::ferror(f) ? (errno != 0 ? errno : EIO) : 0;
	std::fclose(f);
	if (err != 0) {
		std::snprintf(why, sizeof why, "%s", std::strerror(err));
		return -1;
	}
	return static_cast<long long>(len);
}

// Checks input file i, unless it is identical to an earlier valid one,
// and keeps its answer.
static bool check_input(int i)
{
	for (int j = 0; j < i; j++)
		if (same_as[j] == j && in_len[j] == in_len[i] &&
		    std::memcmp(in_bytes[j], in_bytes[i], in_len[i]) == 0) {
			same_as[i] = j;
			crlf[i] = crlf[j];
			answers[i] = answers[j];
			return true;
		}
	InputCase &c = scratch_case;
	if (!read_input_file(in_bytes[i], in_len[i], c, why, sizeof why))
		return false;
	same_as[i] = i;
	crlf[i] = c.crlf;
	answers[i] = answer_by_prefix_sums(c.values, case_n, c.m);
	return true;
}

// Names the cases that are alike, as "21=22=23, 24, 25=26".
static void print_groups()
{
	int groups = 0;
	for (int i = 0; i < 10; i++)
		groups += same_as[i] == i;
	bool mixed = false;
	for (bool c : crlf)
		mixed = mixed || c != crlf[0];
	std::printf("ten valid cases, line breaks %s; %d distinct: ",
		    mixed     ? "mixed LF and CR LF"
		    : crlf[0] ? "CR LF"
			      : "LF",
		    groups);
	const char *sep = "";
	for (int i = 0; i < 10; i++) {
		if (same_as[i] != i)
			continue;
		std::printf("%s%d", sep, 21 + i);
		sep = ", ";
		for (int j = i + 1; j < 10; j++)
			if (same_as[j] == i)
				std::printf("=%d", 21 + j);
	}
	std::printf("\n");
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
	const char *folder = argc == 2 ? argv[1] : ".";
	std::size_t folder_len = std::strlen(folder);
	const char *sep =
	    folder[folder_len - 1] == '/' || folder[folder_len - 1] == '\\'
		? ""
		: "/";
	if (folder_len + 1 + sizeof ".30.out" > sizeof path) {
		std::fprintf(stderr, "gen-check: %s: name too long\n", folder);
		return 2;
	}

	int rval = 0;
	for (int k = 21; k <= 30; k++) {
		int i = k - 21;
		char in[16], out[16];
		std::snprintf(in, sizeof in, ".%d.in", k);
		std::snprintf(out, sizeof out, ".%d.out", k);

		same_as[i] = -1;
		std::snprintf(path, sizeof path, "%s%s%s", folder, sep, in);
		long long len =
		    read_file(path, in_bytes[i], sizeof in_bytes[i]);
		in_len[i] = len < 0 ? 0 : static_cast<std::size_t>(len);
		bool input_valid = len >= 0 && check_input(i);
		if (!input_valid) {
			std::fprintf(stderr,
				     "gen-check: %s: %s; %s is not judged "
				     "against it\n",
				     in, why, out);
			rval = 1;
		}

		long long answer;
		std::snprintf(path, sizeof path, "%s%s%s", folder, sep, out);
		len = read_file(path, out_bytes, sizeof out_bytes);
		if (len < 0 ||
		    !read_answer_file(out_bytes, static_cast<std::size_t>(len),
				      answer, why, sizeof why)) {
			std::fprintf(stderr, "gen-check: %s: %s\n", out, why);
			rval = 1;
		} else if (input_valid && answer != answers[i]) {
			std::fprintf(stderr,
				     "gen-check: %s: holds %lld, the answer is "
				     "%lld\n",
				     out, answer, answers[i]);
			rval = 1;
		}
	}
	if (rval == 0)
		print_groups();
	return rval;
}
