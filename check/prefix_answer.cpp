#include "prefix_answer.hpp"

// prefix[i]: the sum of the first i values.  Non-decreasing, as no value
// is negative.
static long long prefix[case_n + 1];

// The first index after from whose prefix exceeds prefix[from], before
// limit, whose prefix does: galloping forward, then halving, so that a
// long run of zeros costs its logarithm.
static long long next_rise(long long from, long long limit)
{
	long long lo = from, hi = from + 1, step = 1;
	while (prefix[hi] == prefix[from]) {
		lo = hi;
		hi = hi + step < limit ? hi + step : limit;
		step *= 2;
	}
	while (hi - lo > 1) {
		long long mid = lo + (hi - lo) / 2;
		if (prefix[mid] == prefix[from])
			lo = mid;
		else
			hi = mid;
	}
	return hi;
}

long long answer_by_prefix_sums(const long long *v, long long n, long long m,
				long long *fewest)
{
	prefix[0] = 0;
	for (long long i = 0; i < n; i++)
		prefix[i + 1] = prefix[i] + v[i];
	long long best = 0, best_len = 0, hi = 0;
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
		long long sum = prefix[end] - prefix[hi];
		if (sum == 0 || sum < best)
			continue;
		// The same sum from the latest start with the same prefix:
		// zeros after hi need not be in the run.
		long long len = end - (next_rise(hi, end) - 1);
		if (sum > best || len < best_len) {
			best = sum;
			best_len = len;
		}
	}
	if (fewest != nullptr)
		*fewest = best_len;
	return best;
}
