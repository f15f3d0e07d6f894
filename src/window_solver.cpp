#include "window_solver.hpp"

#include <cstdio>

#include "case_file.hpp"

static char outfile[16];

// Shrinks the window until its sum is within m, and keeps the best sum.
static inline void settle(const long long *a, long long m, long long &left,
			  long long &sum, long long &best)
{
	while (sum > m)
		sum -= a[left++];
	if (sum > best)
		best = sum;
}

// Moves the window on by slot right.  How many values leave is random, and
// a mispredicted branch costs more than the arithmetic, so the first two
// leave without branches and settle's loop seldom runs.  Reads
// a[left + 1], so right + 1 must be below n.
static inline void step(const long long *a, long long right, long long m,
			long long &left, long long &sum, long long &best)
{
	long long grown = sum + a[right];
	long long x0 = a[left], x1 = a[left + 1];
	long long drop0 = grown > m, drop1 = grown > m + x0;
	sum = grown - (x0 & -drop0) - (x1 & -drop1);
	left += drop0 + drop1;
	settle(a, m, left, sum, best);
}

// The window that the scan holds after slot end - 1: the longest run
// ending there whose sum does not exceed m.
static void window_before(const long long *a, long long end, long long m,
			  long long &left, long long &sum)
{
	sum = 0;
	left = end;
	while (left > 0 && sum + a[left - 1] <= m)
		sum += a[--left];
}

long long max_window_sum(const long long *a, long long n, long long m)
{
	// Two windows, one per half, in one loop: neither waits for the
	// other, so the processor overlaps their steps.
	long long half = n > 1 ? (n - 1) / 2 : 0;
	long long left0 = 0, sum0 = 0, best0 = 0;
	long long left1, sum1, best1 = 0;
	window_before(a, half, m, left1, sum1);
	for (long long i = 0; i < half; i++) {
		step(a, i, m, left0, sum0, best0);
		step(a, half + i, m, left1, sum1, best1);
	}
	for (long long right = 2 * half; right < n; right++) {
		sum1 += a[right];
		settle(a, m, left1, sum1, best1);
	}
	return best0 > best1 ? best0 : best1;
}

void write_answer_file(int k, const long long *a, long long n, long long m)
{
	long long best = max_window_sum(a, n, m);

	snprintf(outfile, sizeof outfile, ".%d.out", k);
	case_file_open(outfile);
	case_file_number(best);
	case_file_close();
}
