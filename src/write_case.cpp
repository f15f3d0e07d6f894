/*
 * Draws a case once and uses it twice: each number goes to the input file as it is drawn, and the
 * values stay in A, from which the answer is computed. The two files are written strictly in turn,
 * as case_file holds one at a time.
 */
#include "write_case.hpp"

#include <cstdio>

#include "case_file.hpp"
#include "value_source.hpp"
#include "window_solver.hpp"

static constexpr long long N = 100000;
static long long A[N];
static char infile[sizeof ".30.in"];
static char outfile[sizeof ".30.out"];

bool write_case(int k, void (*seed)())
{
	std::snprintf(infile, sizeof infile, ".%d.in", k);
	case_file_open(infile);
	seed();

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
	bool input_written = case_file_close();

	long long best = max_window_sum(A, N, m);
	std::snprintf(outfile, sizeof outfile, ".%d.out", k);
	case_file_open(outfile);
	case_file_number(best);
	bool answer_written = case_file_close();
	return input_written && answer_written;
}
