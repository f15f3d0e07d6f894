#include "window_solver.hpp"

#include <cstdio>

#include "stdout_file.hpp"

static char outfile[16];

long long max_window_sum(const long long *a, long long n, long long m)
{
	long long best = 0, sum = 0, left = 0, right = 0;

	while (right < n) {
		sum += a[right++];
		while (sum > m)
			sum -= a[left++];
		if (sum > best)
			best = sum;
	}
	return best;
}

void write_answer_file(int k, const long long *a, long long n, long long m)
{
	long long best = max_window_sum(a, n, m);

	snprintf(outfile, sizeof outfile, ".%d.out", k);
	if (stdout_to(outfile))
		out("%lld", best);
}
