// gen: writes test cases 21 to 30 of the bounded window sum problem into the
// current folder.  Case k gets ".k.in" (a line "N M", then N values each
// followed by a space) and ".k.out" (the largest sum of consecutive values
// that does not exceed M).
//
// usage: gen          arguments are ignored
//
// Exit status 0; 1 if a file could not be written, after a message on
// standard error.  The other cases are still written.

#include <csignal>
#include <cstdio>

#include "case_file.hpp"
#include "value_source.hpp"
#include "window_solver.hpp"

static constexpr long long N = 100000;
static constexpr long long spare_slots = 100; // never written or read
static long long A[N + spare_slots];
static char infile[16];

int main()
{
	int rval = 0;

	// A write past a size limit or into a pipe nobody reads must fail
	// and be reported, not end the run unannounced.
#ifdef SIGPIPE
	std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
	std::signal(SIGXFSZ, SIG_IGN);
#endif
	for (int k = 21; k <= 30; k++) {
		std::snprintf(infile, sizeof infile, ".%d.in", k);
		case_file_open(infile);
		seed_from_clock();

		long long m = draw_value();
		case_file_number(N);
		case_file_char(' ');
		case_file_number(m);
		case_file_char('\n');
		for (long long j = 0; j < N; j++) {
			A[j] = draw_value();
			case_file_number(A[j]);
			case_file_char(' ');
		}
		if (!case_file_close())
			rval = 1;
		if (!write_answer_file(k, A, N, m))
			rval = 1;
	}
	return rval;
}
