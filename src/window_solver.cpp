#include "window_solver.hpp"

#include <cstdio>

#include "case_file.hpp"

static char outfile[16];

long long max_window_sum(const long long *a, long long n, long long m)
{
	long long best = 0, sum = 0, left = 0;
	for (long long right = 0; right < n; right++) {
		sum += a[right];
		while (sum > m)
			sum -= a[left++];
		if (sum > best)
			best = sum;
	}
	return best;
}

bool write_answer_file(int k, const long long *a, long long n, long long m)
{
	long long best = max_window_sum(a, n, m);

	std::snprintf(outfile, sizeof outfile, ".%d.out", k);
	case_file_open(outfile);
	case_file_number(best);
	return case_file_close();
}
