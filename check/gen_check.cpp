// gen-check: proves the twenty case files that gen writes.  Reads every
// byte of each input file, computes each answer its own way and compares it
// with the answer file; on success says which cases are alike.
//
// usage: gen-check [FOLDER]      default: the current folder
//
// Exit status 0 if all twenty files are valid; 1 if any is not, after one
// line per faulty file on standard error; 2 on trouble, which outweighs a
// fault: a usage error, a folder that cannot be entered or searched, a
// case file that exists and cannot be read, or output that cannot be
// written.

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "case_folder.hpp"
#include "case_format.hpp"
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

// The exit statuses, as cmp's.
enum Status { all_valid = 0, faulty = 1, trouble = 2 };

static const char usage[] = "usage: gen-check [FOLDER]\n";
static const char help[] =
    "usage: gen-check [FOLDER]\n"
    "Checks the case files .21.in, .21.out, ..., .30.in, .30.out in FOLDER\n"
    "(default: the current folder): every byte of each input file, and\n"
    "each answer against an answer computed here.  Faults go to standard\n"
    "error, one line per file; on success one line says which cases are\n"
    "alike.  Status 0: all valid; 1: a fault (a file missing, not a\n"
    "regular file, or wrong); 2: trouble (usage, a folder that cannot be\n"
    "entered or searched, a case file that cannot be read, output that\n"
    "cannot be written).\n";

struct Case {
	// The numbers of its input file, where it was parsed, valid or not.
	// Those of the first of a group tell a later identical one exactly,
	// since a valid file's bytes follow from them; so the cases touched,
	// and the memory, grow with the cases parsed.
	InputCase parsed;
	// The first case whose input file this one's is identical to; -1
	// where its input file is not valid.
	int group;
	// Where it is the first of its group: its answer, and the values in
	// the shortest run that sums to it.
	long long answer, fewest;
};

// One case's two files: the names opened in the folder, and their paths
// as messages show them.
struct CaseFiles {
	char in[sizeof ".30.in"], out[sizeof ".30.out"];
	char in_path[case_path_room], out_path[case_path_room];
};

static Case cases[10];
static Status status = all_valid;

static bool is_option(const arg_char *arg, const char *s);
static void check_folder(const arg_char *folder);
static int check_input(int i, const CaseFiles &f);
static void check_answer(int i, const CaseFiles &f);
static void print_success_line();
static int flush_output_and_status();
static void report(Status level, const char *name, const char *format, ...)
    PRINTF_LIKE(3, 4);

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
		errno = 0;
		std::fputs(help, stdout);
	} else if (argc > 2 || (folder != nullptr &&
				(folder[0] == '-' || folder[0] == 0))) {
		std::fputs(usage, stderr);
		return trouble;
	} else {
		check_folder(folder);
	}
	return flush_output_and_status();
}

// Checks the twenty case files of folder, one case at a time, and names
// the cases that are alike where all are valid.
static void check_folder(const arg_char *folder)
{
	const char *reason;
	if (!use_case_folder(folder, &reason)) {
		report(trouble, case_folder_shown(), ": %s", reason);
		return;
	}
	static CaseFiles f;
	for (int i = 0; i < 10; i++) {
		std::snprintf(f.in, sizeof f.in, ".%d.in", 21 + i);
		std::snprintf(f.out, sizeof f.out, ".%d.out", 21 + i);
		case_path(f.in, f.in_path, sizeof f.in_path);
		case_path(f.out, f.out_path, sizeof f.out_path);
		cases[i].group = check_input(i, f);
		check_answer(i, f);
	}
	if (status == all_valid) {
		// The fallback of flush_output_and_status reads errno.
		errno = 0;
		print_success_line();
	}
}

// What a case file that read_case_file could not read whole is: trouble
// where it exists, a fault where it is proved not to be a case file.
static Status failure_level(long long len)
{
	return len == unreadable ? trouble : faulty;
}

// Cases of one second are alike, and an input file parsed valid is not
// parsed again: each input file is read into one of two buffers, and the
// other holds the last one parsed valid, whose bytes a file that gen
// wrote in the same second matches.  Each buffer has two bytes more than
// the longest valid file, so that a longer one is seen and a number cut
// by the read still shows that it goes on (as a message shows 12 digits
// of a number), and a NUL after them.  Before any file is parsed valid,
// no bytes and no group: an empty file that matches them is in no group
// either.  On gen's own folder, bench/run.sh's "gen-check on gen's folder"
// figure is less than six tenths of what it is with group_of_last_valid
// returning -1.
static constexpr std::size_t input_read_max = input_file_max + 2;
static char input_files[2][input_read_max + 1];
static int reading; // the buffer that the next input file is read into
static std::size_t last_valid_len;
static int last_valid_group = -1;

// The group of the n bytes just read where they are those of the last
// input file parsed valid, or -1.
static int group_of_last_valid(std::size_t n)
{
	if (n == last_valid_len &&
	    std::memcmp(input_files[reading], input_files[1 - reading], n) == 0)
		return last_valid_group;
	return -1;
}

// Keeps the n bytes just read, parsed valid, of group, as the last valid
// input file; the next file is read into the other buffer.
static void keep_as_last_valid(std::size_t n, int group)
{
	reading = 1 - reading;
	last_valid_len = n;
	last_valid_group = group;
}

// Reports why the input file of case f is not valid.
static void input_fault(const CaseFiles &f, Status level, const char *reason)
{
	report(level, f.in_path, ": %s; %s is not judged against it", reason,
	       f.out_path);
}

// The earliest distinct valid case before i whose input file is identical
// to i's, just parsed, or -1.
static int identical_case(int i)
{
	const InputCase &c = cases[i].parsed;
	for (int g = 0; g < i; g++) {
		const InputCase &d = cases[g].parsed;
		if (cases[g].group == g && d.crlf == c.crlf && d.m == c.m &&
		    std::memcmp(d.values, c.values, sizeof c.values) == 0)
			return g;
	}
	return -1;
}

// Computes the answer of case i, just parsed, as the first of a group;
// gives i, the group.
static int compute_group_answer(int i)
{
	Case &c = cases[i];
	c.answer = answer_by_prefix_sums(c.parsed.values, case_n, c.parsed.m,
					 &c.fewest);
	return i;
}

// Reads the input file of case i, f, once; gives the first case whose
// input file it is identical to, i where none is, or -1 after reporting
// why it is not valid.
static int check_input(int i, const CaseFiles &f)
{
	char *bytes = input_files[reading];
	const char *reason;
	long long len = read_case_file(f.in, bytes, input_read_max, &reason);
	if (len < 0) {
		input_fault(f, failure_level(len), reason);
		return -1;
	}
	std::size_t n = static_cast<std::size_t>(len);
	bytes[n] = '\0';
	int g = group_of_last_valid(n);
	if (g >= 0)
		return g;
	char fault[fault_room];
	if (!parse_input_file(bytes, n, cases[i].parsed, fault, sizeof fault)) {
		input_fault(f, faulty, fault);
		return -1;
	}
	g = identical_case(i);
	if (g < 0)
		g = compute_group_answer(i);
	keep_as_last_valid(n, g);
	return g;
}

// An answer file is judged by its first 13 bytes: a valid one has ten at
// most, and a message shows 12 digits of a number and whether it goes on.
// A NUL after them.
static char out_bytes[13 + 1];

// Reads the answer file of case i, f, and judges it against its input
// file's answer where that is valid; or reports why it is not valid.
static void check_answer(int i, const CaseFiles &f)
{
	const char *reason;
	long long len =
	    read_case_file(f.out, out_bytes, sizeof out_bytes - 1, &reason);
	if (len < 0) {
		report(failure_level(len), f.out_path, ": %s", reason);
		return;
	}
	std::size_t n = static_cast<std::size_t>(len);
	out_bytes[n] = '\0';
	long long answer;
	char fault[fault_room];
	int g = cases[i].group;
	if (!parse_answer_file(out_bytes, n, answer, fault, sizeof fault))
		report(faulty, f.out_path, ": %s", fault);
	else if (g >= 0 && answer != cases[g].answer)
		report(faulty, f.out_path, ": holds %lld, the answer is %lld",
		       answer, cases[g].answer);
}

// Prints which line breaks the files hold, the cases that are alike, as
// "21=22=23, 24, 25=26", and how long a run each distinct case's answer
// needs.
static void print_success_line()
{
	int groups = 0;
	bool crlf = cases[0].parsed.crlf, mixed = false;
	for (int i = 0; i < 10; i++) {
		groups += cases[i].group == i;
		mixed = mixed || cases[cases[i].group].parsed.crlf != crlf;
	}
	std::printf("ten valid cases, line breaks %s; %d distinct: ",
		    mixed  ? "mixed LF and CR LF"
		    : crlf ? "CR LF"
			   : "LF",
		    groups);
	const char *sep = "";
	long long shortest = case_n, longest = 0;
	for (int i = 0; i < 10; i++) {
		if (cases[i].group != i)
			continue;
		std::printf("%s%d", sep, 21 + i);
		sep = ", ";
		for (int j = i + 1; j < 10; j++)
			if (cases[j].group == i)
				std::printf("=%d", 21 + j);
		shortest = std::min(shortest, cases[i].fewest);
		longest = std::max(longest, cases[i].fewest);
	}
	if (shortest == longest)
		std::printf("; answers from runs of %lld value%s\n", shortest,
			    shortest == 1 ? "" : "s");
	else
		std::printf("; answers from runs of %lld to %lld values\n",
			    shortest, longest);
}

// Flushes standard output, reporting trouble where it does not hold what
// was printed, and gives the exit status.
static int flush_output_and_status()
{
	// Where standard output is line-buffered, printf itself met the
	// failure, and the flush then has nothing left to fail on.
	if (std::fflush(stdout) != 0 || std::ferror(stdout))
		// ISO C does not require a failed write to set errno.
		report(trouble, "standard output", ": %s",
		       std::strerror(errno != 0 ? errno : EIO));
	return status;
}

// One message's words after the name it begins with: at the longest, an
// input file's fault and the path of its answer file, and the words
// around them.
static constexpr std::size_t line_room =
    sizeof ": ; is not judged against it" + fault_room + case_path_room;
static char line[line_room];

// Reports a fault or trouble on standard error as "gen-check: ", name
// and then format's, and raises the status to level.
static void report(Status level, const char *name, const char *format, ...)
{
	std::va_list args;
	va_start(args, format);
	std::vsnprintf(line, sizeof line, format, args);
	va_end(args);
	put_message(name, line);
	status = std::max(status, level);
}

// The argument arg is the option s.
static bool is_option(const arg_char *arg, const char *s)
{
	for (; *s != '\0'; arg++, s++)
		if (*arg != static_cast<unsigned char>(*s))
			return false;
	return *arg == 0;
}
