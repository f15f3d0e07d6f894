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

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "case_files.hpp"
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
	// The input file as read, and one byte more than the longest valid
	// one, so that a longer one is seen.
	char in_bytes[input_file_max + 1];
	std::size_t in_len;
	// The first case whose input file this one's is identical to; -1
	// until its input file is found valid.
	int same_as;
	bool crlf;
	long long answer;
};

static Case cases[10];
static char out_bytes[input_file_max + 1];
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

// Checks input file i, unless it is identical to an earlier valid one,
// and keeps its answer; or puts its first fault into why.
static bool check_input(int i, char *why, std::size_t why_size)
{
	Case &c = cases[i];
	for (int j = 0; j < i; j++) {
		const Case &d = cases[j];
		if (d.same_as == j && d.in_len == c.in_len &&
		    std::memcmp(d.in_bytes, c.in_bytes, c.in_len) == 0) {
			c.same_as = j;
			c.crlf = d.crlf;
			c.answer = d.answer;
			return true;
		}
	}
	InputCase &read = scratch_case;
	if (!read_input_file(c.in_bytes, c.in_len, read, why, why_size))
		return false;
	c.same_as = i;
	c.crlf = read.crlf;
	c.answer = answer_by_prefix_sums(read.values, case_n, read.m);
	return true;
}

// Names the cases that are alike, as "21=22=23, 24, 25=26".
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
	std::printf("\n");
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
		long long len =
		    read_case_file(in, c.in_bytes, sizeof c.in_bytes, &reason);
		c.in_len = len < 0 ? 0 : static_cast<std::size_t>(len);
		bool input_valid =
		    len >= 0 && check_input(i, fault, sizeof fault);
		if (!input_valid) {
			report("%s: %s; %s is not judged against it", in_path,
			       len < 0 ? reason : fault, out_path);
			rval = worse(rval, len == unreadable ? 2 : 1);
		}

		long long answer;
		len = read_case_file(out, out_bytes, sizeof out_bytes, &reason);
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
