// plain_check: a plain checker of the ten cases in the current folder, the
// yardstick for gen-check's own cost: one buffer, one pointer through it,
// and the answer by a two-pointer window scan.  Says nothing; exit status
// 0 if every case is valid, 1 if not.
#include <cstdio>

// The longest valid input file, a byte more, and a NUL.
static char buf[19 + 100000 * 11 + 2];
static long long v[100000];

// Reads the file name into buf, with a NUL after it; its length, or -1.
static long read_file(const char *name)
{
	FILE *f = std::fopen(name, "rb");
	if (f == nullptr)
		return -1;
	size_t len = std::fread(buf, 1, sizeof buf - 1, f);
	std::fclose(f);
	buf[len] = '\0';
	return static_cast<long>(len);
}

// The plain decimal number in 0..1000000000 at p, into x; false if none.
static bool number(const char *&p, long long &x)
{
	if (*p < '0' || *p > '9' || (*p == '0' && p[1] >= '0' && p[1] <= '9'))
		return false;
	x = 0;
	for (int digits = 0; *p >= '0' && *p <= '9'; p++)
		if (++digits > 10)
			return false;
		else
			x = x * 10 + (*p - '0');
	return x <= 1000000000;
}

static bool valid_case(int k)
{
	char name[16];
	std::snprintf(name, sizeof name, ".%d.in", k);
	long len = read_file(name);
	if (len < 0)
		return false;
	const char *p = buf, *end = buf + len;
	long long n, m;
	if (!number(p, n) || n != 100000 || *p++ != ' ' || !number(p, m))
		return false;
	if (*p == '\r')
		p++;
	if (*p++ != '\n')
		return false;
	for (long long &x : v)
		if (!number(p, x) || *p++ != ' ')
			return false;
	if (p != end)
		return false;
	long long best = 0, sum = 0;
	for (long lo = 0, hi = 0; hi < 100000; hi++) {
		for (sum += v[hi]; sum > m; lo++)
			sum -= v[lo];
		if (sum > best)
			best = sum;
	}
	std::snprintf(name, sizeof name, ".%d.out", k);
	long long answer;
	if ((len = read_file(name)) < 0)
		return false;
	p = buf;
	return number(p, answer) && p == buf + len && answer == best;
}

int main()
{
	int status = 0;
	for (int k = 21; k <= 30; k++)
		if (!valid_case(k))
			status = 1;
	return status;
}
