// floor: the work no run of gen can avoid, and nothing else: the same
// 3000030 rand() calls, seeded the same way, and the same number of bytes
// written to the same twenty files with one fwrite each.
//
// usage: floor [in21 out21 in22 out22 ... in30 out30]
//     byte counts of the twenty files, in case order; default: a typical run
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static char bytes[1200000];

int main(int argc, char **argv)
{
	long sizes[20];
	for (int i = 0; i < 20; i++)
		sizes[i] = i % 2 ? 9 : 988890;
	for (int i = 0; i < 20 && i + 1 < argc; i++)
		sizes[i] = strtol(argv[i + 1], nullptr, 10);
	memset(bytes, '7', sizeof bytes);

	unsigned sink = 0;
	char name[16];
	for (int k = 21; k <= 30; k++) {
		long *size = &sizes[2 * (k - 21)];
		snprintf(name, sizeof name, ".%d.in", k);
		freopen(name, "w", stdout);
		srand(static_cast<unsigned>(time(nullptr)));
		for (int i = 0; i < 300003; i++)
			sink += static_cast<unsigned>(rand());
		fwrite(bytes, 1, static_cast<size_t>(size[0]), stdout);
		snprintf(name, sizeof name, ".%d.out", k);
		freopen(name, "w", stdout);
		fwrite(bytes, 1, static_cast<size_t>(size[1]), stdout);
	}
	// Keeps the draws from being optimised away.
	return sink == 1 ? 1 : 0;
}
