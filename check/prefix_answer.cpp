#include "prefix_answer.hpp"

// prefix[i]: the sum of the first i values, so that prefix[0] is 0, as
// static storage starts and no call changes.  Non-decreasing, as no value
// is negative.
static long long prefix[case_n + 1];

long long answer_by_prefix_sums(const std::uint32_t *v, long long n,
				long long m, long long *fewest)
{
	for (long long i = 0; i < n; i++)
		prefix[i + 1] = prefix[i] + v[i];
	// For each end, the run from start to end sums to prefix[end] -
	// prefix[start], within m from the first start whose prefix is at
	// least prefix[end] - m.  That start, and rise, the first index
	// after it whose prefix exceeds its own, never move back as end
	// grows: each walks the prefixes once in all.
	long long best = 0, best_len = 0, start = 0, rise = 0;
	for (long long end = 1; end <= n; end++) {
		while (prefix[start] < prefix[end] - m)
			start++;
		long long sum = prefix[end] - prefix[start];
		if (sum < best || sum == 0)
			continue;
		// The same sum from the latest start with the same prefix:
		// zeros after start need not be in the run.
		if (rise <= start)
			rise = start + 1;
		while (prefix[rise] == prefix[start])
			rise++;
		long long len = end - (rise - 1);
		if (sum > best || len < best_len) {
			best = sum;
			best_len = len;
		}
	}
	if (fewest != nullptr)
		*fewest = best_len;
	return best;
}
