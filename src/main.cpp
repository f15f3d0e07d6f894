// gen: writes test cases 21 to 30 of the bounded window sum problem into the
// current folder.  Case k gets ".k.in" (a line "N M", then N values each
// followed by a space) and ".k.out" (the largest sum of consecutive values
// that does not exceed M).
//
// usage: gen          arguments are ignored
//
// Exit status 0; 1 if a file could not be written, after a message on
// standard error.  The other cases are still written.

#include <cstdio>

#include "stdout_file.hpp"
#include "value_source.hpp"
#include "window_solver.hpp"

static long long A[100100];
static char infile[16];

int main()
{
	for (int k = 21; k <= 30; k++) {
		snprintf(infile, sizeof infile, ".%d.in", k);
		stdout_to(infile);
		seed_from_clock();

		const long long n = 100000;
		long long m = draw_value();
		put_number(n, ' ');
		put_number(m, '\n');
		for (long long j = 0; j < n; j++) {
			A[j] = draw_value();
			put_number(A[j], ' ');
		}
		write_answer_file(k, A, n, m);
	}
	return stdout_done() ? 0 : 1;
}
