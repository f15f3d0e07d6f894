#include "prefix_answer.hpp"

// prefix[i]: the sum of the first i values.  Non-decreasing, as no value
// is negative.
static long long prefix[case_n + 1];

long long answer_by_prefix_sums(const long long *v, long long n, long long m)
{
	prefix[0] = 0;
	for (long long i = 0; i < n; i++)
		prefix[i + 1] = prefix[i] + v[i];
	long long best = 0, hi = 0;
	for (long long end = 1; end <= n; end++) {
		// The run from start to end sums to prefix[end] -
		// prefix[start], within m from the first start whose prefix
		// is at least target.  target only grows with end, so that
		// start never moves back: the search gallops forward from the
		// last one, then halves.  In bench/run.sh gen-check then took
		// about 0.45 and 0.9 times gen's CPU time on its slowest
		// shapes, against 1.7 to 1.9 and 2.3 to 2.5 galloping back
		// from end.
		long long target = prefix[end] - m;
		// prefix[lo] < target, or lo is before the first prefix.
		long long lo = hi - 1, step = 1;
		while (prefix[hi] < target) {
			lo = hi;
			hi = hi + step < end ? hi + step : end;
			step *= 2;
		}
		while (hi - lo > 1) {
			long long mid = lo + (hi - lo) / 2;
			if (prefix[mid] < target)
				lo = mid;
			else
				hi = mid;
		}
		if (prefix[end] - prefix[hi] > best)
			best = prefix[end] - prefix[hi];
	}
	return best;
}
