/*
 * Grows a window rightwards and sheds from its left; with non-negative values, left never has to
 * move back.
 */
#include "window_solver.hpp"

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
