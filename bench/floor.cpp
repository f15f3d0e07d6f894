// floor: the draws and writes that every run of gen makes, and nothing
// else: the same 3000030 draws, seeded the same way, and the same number of
// bytes written to the same twenty files with one fwrite each.
//
// usage: floor rand|random_r [in21 out21 in22 out22 ... in30 out30]
//     rand: the draws through rand(), as the baseline makes them
//     random_r: through gen's own value source, which on glibc draws
//         with random_r, without rand()'s lock
//     then the byte counts of the twenty files, in case order, each cut to
//     the buffer's size; default: a typical run
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "value_source.hpp"

static char bytes[1200000];

int main(int argc, char **argv)
{
	bool reentrant = argc > 1 && strcmp(argv[1], "random_r") == 0;
	if (argc < 2 || (!reentrant && strcmp(argv[1], "rand") != 0)) {
		fprintf(stderr, "usage: floor rand|random_r [sizes...]\n");
		return 2;
	}
	size_t sizes[20];
	for (int i = 0; i < 20; i++)
		sizes[i] = i % 2 ? 9 : 988890;
	for (int i = 0; i < 20 && i + 2 < argc; i++) {
		long long s = strtoll(argv[i + 2], nullptr, 10);
		sizes[i] = s < 0 ? 0
			   : static_cast<unsigned long long>(s) > sizeof bytes
			       ? sizeof bytes
			       : static_cast<size_t>(s);
	}
	memset(bytes, '7', sizeof bytes);

	unsigned sink = 0;
	char name[16];
	for (int k = 21; k <= 30; k++) {
		size_t *size = &sizes[2 * (k - 21)];
		snprintf(name, sizeof name, ".%d.in", k);
		FILE *f = fopen(name, "w");
		unsigned seed = static_cast<unsigned>(time(nullptr));
		if (reentrant) {
			seed_draws(seed);
			for (int i = 0; i < 300003; i++)
				sink += static_cast<unsigned>(next_draw());
		} else {
			srand(seed);
			for (int i = 0; i < 300003; i++)
				sink += static_cast<unsigned>(rand());
		}
		if (f != nullptr) {
			fwrite(bytes, 1, size[0], f);
			fclose(f);
		}
		snprintf(name, sizeof name, ".%d.out", k);
		f = fopen(name, "w");
		if (f != nullptr) {
			fwrite(bytes, 1, size[1], f);
			fclose(f);
		}
	}
	// Keeps the draws from being optimised away.
	return sink == 1 ? 1 : 0;
}
