#pragma once

// Largest sum of consecutive values of a[0..n) that does not exceed m; the
// empty run counts, so never below 0.  Values and m must be non-negative,
// and m plus any one value must fit in a long long.
long long max_window_sum(const long long *a, long long n, long long m);
