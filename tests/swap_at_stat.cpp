// Preloaded into a program under test: once stat(2) has looked at the path
// that SWAP_AT names (SWAP_PATH where unset), the file that SWAP_WITH
// names is renamed over SWAP_PATH, as another program may swap a file
// between a look and an open, or change one that was read.  At the
// program's exit, creates the file that SWAP_LEFT_OPEN names if the
// program still holds the FIFO open: a writer's open that cannot wait
// finds a reader only then.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char *swapped; // the path the FIFO now has, once renamed

extern "C" int stat(const char *__restrict path,
		    struct stat *__restrict st) noexcept
{
	using stat_call = int (*)(const char *, struct stat *);
	static stat_call next =
	    reinterpret_cast<stat_call>(dlsym(RTLD_NEXT, "stat"));
	int looked = next(path, st);
	const char *target = std::getenv("SWAP_PATH"),
		   *with = std::getenv("SWAP_WITH"),
		   *at = std::getenv("SWAP_AT");
	if (at == nullptr)
		at = target;
	if (target != nullptr && with != nullptr && swapped == nullptr &&
	    std::strcmp(path, at) == 0 && std::rename(with, target) == 0)
		swapped = target;
	return looked;
}

// At exit, creates the file that SWAP_TERMINAL names if the program has a
// controlling terminal.
__attribute__((destructor)) static void report_terminal()
{
	const char *mark = std::getenv("SWAP_TERMINAL");
	if (mark == nullptr)
		return;
	int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK);
	if (fd >= 0) {
		close(fd);
		close(open(mark, O_WRONLY | O_CREAT, 0600));
	}
}

__attribute__((destructor)) static void report_left_open()
{
	const char *mark = std::getenv("SWAP_LEFT_OPEN");
	if (swapped == nullptr || mark == nullptr)
		return;
	int fd = open(swapped, O_WRONLY | O_NONBLOCK);
	if (fd >= 0) {
		close(fd);
		close(open(mark, O_WRONLY | O_CREAT, 0600));
	}
}
