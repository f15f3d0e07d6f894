// gen-check: proves the twenty case files that gen writes.  Reads every
// byte of each input file, computes each answer its own way and compares it
// with the answer file; on success says which cases are alike.
//
// usage: gen-check [FOLDER]      default: the current folder
//
// Exit status 0 if all twenty files are valid; 1 if any is not, after one
// line per faulty file on standard error; 2 on trouble, which outweighs a
// fault: a usage error, a folder that cannot be read, a case file that
// exists and cannot be read, or output that cannot be written.

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "case_files.hpp"
#include "case_fingerprint.hpp"
#include "case_reader.hpp"
#include "message.hpp"
#include "prefix_answer.hpp"

// The compiler checks the arguments of a function that takes a format
// and its arguments as printf does.
#if defined(__MINGW_PRINTF_FORMAT)
#define PRINTF_LIKE(f, a) __attribute__((format(__MINGW_PRINTF_FORMAT, f, a)))
#elif defined(__GNUC__)
#define PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define PRINTF_LIKE(f, a)
#endif

static const char usage[] = "usage: gen-check [FOLDER]\n";
static const char help[] =
    "usage: gen-check [FOLDER]\n"
    "Checks the case files .21.in, .21.out, ..., .30.in, .30.out in FOLDER\n"
    "(default: the current folder): every byte of each input file, and\n"
    "each answer against an answer computed here.  Faults go to standard\n"
    "error, one line per file; on success one line says which cases are\n"
    "alike.  Status 0: all valid; 1: a fault (a file missing, not a\n"
    "regular file, or wrong); 2: trouble (usage, a folder or a case file\n"
    "that cannot be read, output that cannot be written).\n";

struct Case {
	std::size_t in_len;
	// The first case whose input file this one's is identical to; -1
	// until its input file is found valid.
	int same_as;
	// In the first case of a group: the latest of its cases whose file
	// has been read only once, which is read back where a later file may
	// be identical.
	int read_once;
	bool crlf;
	long long answer;
	long long fewest; // values in the shortest run that sums to it
	unsigned long long fingerprint;
};

static Case cases[10];
// The input file being read and the last distinct valid one: each one
// byte more than the longest valid file, so that a longer one is seen,
// and a NUL after it.  Ten files are not kept: an identical file is most
// often the one just before, and any other is told by its fingerprint.
static char file_a[input_file_max + 2], file_b[input_file_max + 2];
static char *in_bytes = file_a, *kept_bytes = file_b;
// The group, by its first case, whose input file kept_bytes holds.
static int kept_group = -1;
// An answer file is judged by its first bytes: a valid one has ten at
// most, and the longest message shows 13 digits' worth.
static char out_bytes[16 + 1];
static InputCase scratch_case;
static char in_path[case_path_room], out_path[case_path_room];
// One message: both paths, a reason and the words around them.
static char line[2 * case_path_room + 256];

// One line on standard error, "gen-check: " and then format's.
static void report(const char *format, ...) PRINTF_LIKE(1, 2);

static void report(const char *format, ...)
{
	std::va_list args;
	va_start(args, format);
	std::vsnprintf(line, sizeof line, format, args);
	va_end(args);
	put_message(line);
}

// Reads input file k into buf, of input_file_max + 2 bytes, with a NUL
// after what it read; its length, or as read_case_file.
static long long read_input(int k, char *buf, const char **why)
{
	char name[16];
	std::snprintf(name, sizeof name, ".%d.in", k);
	long long len = read_case_file(name, buf, input_file_max + 1, why);
	buf[len < 0 ? 0 : len] = '\0';
	return len;
}

// Whether input file i, of in_bytes, is identical to the one that
// kept_bytes holds.
static bool same_as_kept(int i)
{
	std::size_t len = cases[i].in_len;
	return kept_group >= 0 && cases[kept_group].in_len == len &&
	       std::memcmp(kept_bytes, in_bytes, len) == 0;
}

// Whether input file i, of in_bytes, is identical to that of the first
// case g of a group, as read back into kept_bytes from the group's case
// that was read only once: so no file is read a third time, unless two
// files that differ share a fingerprint.
static bool same_when_read_back(int i, int g)
{
	const char *why;
	long long len = read_input(21 + cases[g].read_once, kept_bytes, &why);
	kept_group = len == static_cast<long long>(cases[g].in_len) ? g : -1;
	return same_as_kept(i);
}

// Case i joins the group of the first case g.
static void join(int i, int g)
{
	Case &c = cases[i];
	const Case &d = cases[g];
	c.same_as = g;
	c.crlf = d.crlf;
	c.answer = d.answer;
	c.fewest = d.fewest;
	cases[g].read_once = i;
}

// Checks input file i, of in_bytes, unless it is identical to an earlier
// valid one, and keeps its answer; or puts its first fault into why.
static bool check_input(int i, char *why, std::size_t why_size)
{
	if (same_as_kept(i)) {
		join(i, kept_group);
		return true;
	}
	Case &c = cases[i];
	InputCase &read = scratch_case;
	if (!read_input_file(in_bytes, c.in_len, read, why, why_size))
		return false;
	c.fingerprint = case_fingerprint(read);
	for (int g = 0; g < i; g++) {
		const Case &d = cases[g];
		if (d.same_as == g && g != kept_group && d.in_len == c.in_len &&
		    d.fingerprint == c.fingerprint &&
		    same_when_read_back(i, g)) {
			join(i, g);
			return true;
		}
	}
	c.same_as = i;
	c.read_once = i;
	c.crlf = read.crlf;
	c.answer =
	    answer_by_prefix_sums(read.values, case_n, read.m, &c.fewest);
	char *kept = kept_bytes;
	kept_bytes = in_bytes;
	in_bytes = kept;
	kept_group = i;
	return true;
}

// Names the cases that are alike, as "21=22=23, 24, 25=26", and how long
// a run each distinct case's answer needs.
static void print_groups()
{
	int groups = 0;
	bool mixed = false;
	for (int i = 0; i < 10; i++) {
		groups += cases[i].same_as == i;
		mixed = mixed || cases[i].crlf != cases[0].crlf;
	}
	std::printf("ten valid cases, line breaks %s; %d distinct: ",
		    mixed	    ? "mixed LF and CR LF"
		    : cases[0].crlf ? "CR LF"
				    : "LF",
		    groups);
	const char *sep = "";
	for (int i = 0; i < 10; i++) {
		if (cases[i].same_as != i)
			continue;
		std::printf("%s%d", sep, 21 + i);
		sep = ", ";
		for (int j = i + 1; j < 10; j++)
			if (cases[j].same_as == i)
				std::printf("=%d", 21 + j);
	}
	long long fewest = case_n, most = 0;
	for (int i = 0; i < 10; i++)
		if (cases[i].same_as == i) {
			fewest = std::min(fewest, cases[i].fewest);
			most = std::max(most, cases[i].fewest);
		}
	if (fewest == most)
		std::printf("; answers from runs of %lld value%s\n", fewest,
			    fewest == 1 ? "" : "s");
	else
		std::printf("; answers from runs of %lld to %lld values\n",
			    fewest, most);
}

// Trouble, 2, outweighs a fault, 1: the folder was not wholly checked.
static int worse(int status, int other)
{
	return other > status ? other : status;
}

// Standard output holds what was printed, or status becomes 2.
static int output_status(int status)
{
	// Where standard output is line-buffered, printf itself met the
	// failure, and the flush then has nothing left to fail on.
	if (std::fflush(stdout) == 0 && !std::ferror(stdout))
		return status;
	// ISO C does not require a failed write to set errno.
	report("standard output: %s", std::strerror(errno != 0 ? errno : EIO));
	return 2;
}

// The argument arg is the option s.
static bool is_option(const arg_char *arg, const char *s)
{
	for (; *s != '\0'; arg++, s++)
		if (*arg != static_cast<unsigned char>(*s))
			return false;
	return *arg == 0;
}

#ifdef _WIN32
// Wide, so that a folder name outside the ANSI code page arrives whole.
int wmain(int argc, wchar_t **argv)
#else
int main(int argc, char **argv)
#endif
{
	const arg_char *folder = argc == 2 ? argv[1] : nullptr;
#ifdef _WIN32
	bool asks_help = folder != nullptr && (is_option(folder, "--help") ||
					       is_option(folder, "/?"));
#else
	bool asks_help = folder != nullptr && is_option(folder, "--help");
#endif
	if (asks_help) {
		std::fputs(help, stdout);
		return output_status(0);
	}
	if (argc > 2 ||
	    (folder != nullptr && (folder[0] == '-' || folder[0] == 0))) {
		std::fputs(usage, stderr);
		return 2;
	}
	const char *reason;
	if (!use_case_folder(folder, &reason)) {
		report("%s: %s", case_folder_shown(), reason);
		return 2;
	}

	int rval = 0;
	for (int k = 21; k <= 30; k++) {
		int i = k - 21;
		Case &c = cases[i];
		char in[16], out[16], fault[160];
		std::snprintf(in, sizeof in, ".%d.in", k);
		std::snprintf(out, sizeof out, ".%d.out", k);
		case_path(in, in_path, sizeof in_path);
		case_path(out, out_path, sizeof out_path);

		c.same_as = -1;
		long long len = read_input(k, in_bytes, &reason);
		c.in_len = len < 0 ? 0 : static_cast<std::size_t>(len);
		bool input_valid =
		    len >= 0 && check_input(i, fault, sizeof fault);
		if (!input_valid) {
			report("%s: %s; %s is not judged against it", in_path,
			       len < 0 ? reason : fault, out_path);
			rval = worse(rval, len == unreadable ? 2 : 1);
		}

		long long answer;
		len = read_case_file(out, out_bytes, sizeof out_bytes - 1,
				     &reason);
		out_bytes[len < 0 ? 0 : len] = '\0';
		if (len < 0 ||
		    !read_answer_file(out_bytes, static_cast<std::size_t>(len),
				      answer, fault, sizeof fault)) {
			report("%s: %s", out_path, len < 0 ? reason : fault);
			rval = worse(rval, len == unreadable ? 2 : 1);
		} else if (input_valid && answer != c.answer) {
			report("%s: holds %lld, the answer is %lld", out_path,
			       answer, c.answer);
			rval = worse(rval, 1);
		}
	}
	if (rval != 0)
		return rval;
	print_groups();
	return output_status(0);
}
