// Preloaded into a program under test: each read(2) returns at most a few
// bytes, as a read may on a network file system.  Creates the file that
// SHORT_READS_MARK names once it has cut a read short, so that a test knows
// that it was in place; at exit, writes into the file that
// SHORT_READS_TOTAL names how many bytes all reads returned.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

static long long total;

__attribute__((destructor)) static void write_total()
{
	const char *path = std::getenv("SHORT_READS_TOTAL");
	if (path == nullptr)
		return;
	if (std::FILE *f = std::fopen(path, "w")) {
		std::fprintf(f, "%lld", total);
		std::fclose(f);
	}
}

extern "C" ssize_t read(int fd, void *buf, size_t count)
{
	using read_call = ssize_t (*)(int, void *, size_t);
	static read_call next =
	    reinterpret_cast<read_call>(dlsym(RTLD_NEXT, "read"));
	static bool marked;
	// Odd, so that no read ends on a boundary that the reader might
	// favour.
	const size_t most = 7;
	if (count > most) {
		count = most;
		const char *mark = std::getenv("SHORT_READS_MARK");
		if (!marked && mark != nullptr) {
			close(open(mark, O_WRONLY | O_CREAT, 0600));
			marked = true;
		}
	}
	ssize_t got = next(fd, buf, count);
	if (got > 0)
		total += got;
	return got;
}
