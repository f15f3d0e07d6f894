// baseline: a printf-per-number program, for comparison with gen: one
// printf per number through standard output and the same window scan.  Writes
// the same bytes as gen for the same clock seconds; reports nothing.
#include <cstdio>
#include <cstdlib>
#include <ctime>

static long long A[100100];
static char infile[16], outfile[16];

static long long draw_value()
{
	long long r1 = rand() * 32768LL / (RAND_MAX + 1LL);
	long long r2 = rand() * 32768LL / (RAND_MAX + 1LL);
	long long r3 = rand() * 32768LL / (RAND_MAX + 1LL);
	long long x = 1000 * r1 + 1000000 * r2 + 10000000 * r3;
	return (x % 1000000001 + 1000000000) % 1000000001;
}

int main()
{
	for (int k = 21; k <= 30; k++) {
		snprintf(infile, sizeof infile, ".%d.in", k);
		freopen(infile, "w", stdout);
		srand(static_cast<unsigned>(time(nullptr)));
		long long n = 100000, m = draw_value();
		printf("%lld %lld\n", n, m);
		for (long long j = 0; j < n; j++) {
			A[j] = draw_value();
			printf("%lld ", A[j]);
		}

		long long best = 0, sum = 0, left = 0;
		for (long long right = 0; right < n;) {
			sum += A[right++];
			while (sum > m)
				sum -= A[left++];
			if (sum > best)
				best = sum;
		}
		snprintf(outfile, sizeof outfile, ".%d.out", k);
		freopen(outfile, "w", stdout);
		printf("%lld", best);
	}
	return 0;
}
