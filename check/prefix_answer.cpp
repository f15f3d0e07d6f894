#include "prefix_answer.hpp"

// prefix[i]: the sum of the first i values.  Non-decreasing, as no value
// is negative.
static long long prefix[case_n + 1];

long long answer_by_prefix_sums(const long long *v, long long n, long long m)
{
	prefix[0] = 0;
	for (long long i = 0; i < n; i++)
		prefix[i + 1] = prefix[i] + v[i];
	long long best = 0;
	for (long long end = 1; end <= n; end++) {
		// The run from start to end sums to prefix[end] -
		// prefix[start], within m from the first start whose prefix
		// is at least target.  That start is found by a search that
		// gallops back from end, then halves: most runs within m are
		// a few values long.  With std::lower_bound over all of
		// [0, end], checking ten distinct cases took 85 ms of CPU
		// time instead of 50.
		long long target = prefix[end] - m;
		long long hi = end; // prefix[hi] >= target
		long long lo = end - 1, step = 1;
		while (lo >= 0 && prefix[lo] >= target) {
			hi = lo;
			lo -= step;
			step *= 2;
		}
		// Now the start is in (lo, hi]: prefix[lo] < target, or lo is
		// before the first prefix.
		if (lo < -1)
			lo = -1;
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
