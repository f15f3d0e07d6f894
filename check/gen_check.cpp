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
	// The first case whose input file this one's is identical to; -1
	// where its input file is not valid.
	int same_as;
	// Where it is the first of its group: its answer, and the values in
	// the shortest run that sums to it.
	long long answer, fewest;
};

static Case cases[10];
// The numbers of each case whose input file is parsed, in the case's own
// slot, valid or not.  Those of the first of a group tell a later
// identical one exactly, since a valid file's bytes follow from them; so
// the slots touched, and the memory, grow with the cases parsed.
static InputCase parsed[10];

// Each input file is read whole into one of two buffers: two bytes more
// than the longest valid file, so that a longer one is seen and a number
// cut by the read still shows that it goes on (as a message shows 12
// digits of a number), and a NUL after them.  The other holds the last
// input file parsed valid, whose bytes a file that gen wrote in the same
// second matches without being parsed.
static constexpr std::size_t input_read_max = input_file_max + 2;
static char input_files[2][input_read_max + 1];
static int reading; // the buffer that the next input file is read into

// The last input file parsed valid, in the other buffer: its length, and
// its group, by its first case.  Before there is one, no bytes and no
// group: an empty file that matches them is in no group either.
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

// An answer file is judged by its first 13 bytes: a valid one has ten at
// most, and a message shows 12 digits of a number and whether it goes on.
// A NUL after them.
static char out_bytes[13 + 1];
// One message's words after the name it begins with: at the longest, an
// input file's fault and the path of its answer file, and the words
// around them.
static char line[sizeof ": ; is not judged against it" + fault_room +
		 case_path_room];
static Status status = all_valid;

// One case's two files: the names opened in the folder, and their paths
// as messages show them.
struct CaseFiles {
	char in[sizeof ".30.in"], out[sizeof ".30.out"];
	char in_path[case_path_room], out_path[case_path_room];
};

// Reports a fault or trouble on standard error as "gen-check: ", name
// and then format's, and raises the status to level.
static void report(Status level, const char *name, const char *format, ...)
    PRINTF_LIKE(3, 4);

static void report(Status level, const char *name, const char *format, ...)
{
	std::va_list args;
	va_start(args, format);
	std::vsnprintf(line, sizeof line, format, args);
	va_end(args);
	put_message(name, line);
	status = std::max(status, level);
}

// The earliest distinct valid case before i whose input file is identical
// to i's, just parsed, or -1.
static int identical_case(int i)
{
	const InputCase &c = parsed[i];
	for (int g = 0; g < i; g++) {
		const InputCase &d = parsed[g];
		if (cases[g].same_as == g && d.crlf == c.crlf && d.m == c.m &&
		    std::memcmp(d.values, c.values, sizeof c.values) == 0)
			return g;
	}
	return -1;
}

// Case i, just parsed, as the first of a group: its answer, and i.
static int start_group(int i)
{
	Case &c = cases[i];
	const InputCase &read = parsed[i];
	c.answer =
	    answer_by_prefix_sums(read.values, case_n, read.m, &c.fewest);
	return i;
}

// Reports why the input file of case f is not valid.
static void input_fault(const CaseFiles &f, Status level, const char *reason)
{
	report(level, f.in_path, ": %s; %s is not judged against it", reason,
	       f.out_path);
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
		input_fault(f, len == unreadable ? trouble : faulty, reason);
		return -1;
	}
	std::size_t n = static_cast<std::size_t>(len);
	bytes[n] = '\0';
	// Cases of one second are alike, and one parsed valid is not parsed
	// again.  On gen's own folder, bench/run.sh's "gen-check on gen's
	// folder" figure is less than half of what it is with the three
	// lines below made "int g = -1;".
	int g = group_of_last_valid(n);
	if (g >= 0)
		return g;
	char fault[fault_room];
	if (!parse_input_file(bytes, n, parsed[i], fault, sizeof fault)) {
		input_fault(f, faulty, fault);
		return -1;
	}
	g = identical_case(i);
	if (g < 0)
		g = start_group(i);
	keep_as_last_valid(n, g);
	return g;
}

// Reads the answer file of case i, f, and judges it against its input
// file's answer where that is valid; or reports why it is not valid.
static void check_answer(int i, const CaseFiles &f)
{
	const char *reason;
	long long len =
	    read_case_file(f.out, out_bytes, sizeof out_bytes - 1, &reason);
	if (len < 0) {
		report(len == unreadable ? trouble : faulty, f.out_path, ": %s",
		       reason);
		return;
	}
	std::size_t n = static_cast<std::size_t>(len);
	out_bytes[n] = '\0';
	long long answer;
	char fault[fault_room];
	int g = cases[i].same_as;
	if (!parse_answer_file(out_bytes, n, answer, fault, sizeof fault))
		report(faulty, f.out_path, ": %s", fault);
	else if (g >= 0 && answer != cases[g].answer)
		report(faulty, f.out_path, ": holds %lld, the answer is %lld",
		       answer, cases[g].answer);
}

// Names the cases that are alike, as "21=22=23, 24, 25=26", and how long
// a run each distinct case's answer needs.
static void print_groups()
{
	int groups = 0;
	bool crlf = parsed[0].crlf, mixed = false;
	for (int i = 0; i < 10; i++) {
		groups += cases[i].same_as == i;
		mixed = mixed || parsed[cases[i].same_as].crlf != crlf;
	}
	std::printf("ten valid cases, line breaks %s; %d distinct: ",
		    mixed  ? "mixed LF and CR LF"
		    : crlf ? "CR LF"
			   : "LF",
		    groups);
	const char *sep = "";
	long long shortest = case_n, longest = 0;
	for (int i = 0; i < 10; i++) {
		if (cases[i].same_as != i)
			continue;
		std::printf("%s%d", sep, 21 + i);
		sep = ", ";
		for (int j = i + 1; j < 10; j++)
			if (cases[j].same_as == i)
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
		cases[i].same_as = check_input(i, f);
		check_answer(i, f);
	}
	if (status == all_valid) {
		// The fallback of flush_output_and_status reads errno.
		errno = 0;
		print_groups();
	}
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
