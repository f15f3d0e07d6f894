// Preloaded into a program under test: once fstatat(2) has looked at the
// name that SWAP_AT names (SWAP_PATH's where unset), SWAP_PATH is first
// renamed to SWAP_AWAY where that is set, then the file that SWAP_WITH
// names is renamed to SWAP_PATH, as another program may swap a file or a
// folder between a look and an open, or change one that was read.  At
// the program's exit, creates the file that SWAP_LEFT_OPEN names if the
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

static const char *last_name(const char *path)
{
	const char *slash = std::strrchr(path, '/');
	return slash != nullptr ? slash + 1 : path;
}

extern "C" int fstatat(int dir, const char *__restrict name,
		       struct stat *__restrict st, int flags) noexcept
{
	using fstatat_call = int (*)(int, const char *, struct stat *, int);
	static fstatat_call next = [] {
		// The headers may give fstatat another symbol, such as
		// fstatat64 where off_t is made 64 bits: this definition has
		// the one that the program calls, and the next is found by it.
		Dl_info self;
		dladdr(reinterpret_cast<void *>(&fstatat), &self);
		return reinterpret_cast<fstatat_call>(
		    dlsym(RTLD_NEXT, self.dli_sname));
	}();
	int looked = next(dir, name, st, flags);
	const char *target = std::getenv("SWAP_PATH"),
		   *with = std::getenv("SWAP_WITH"),
		   *away = std::getenv("SWAP_AWAY"),
		   *at = std::getenv("SWAP_AT");
	if (at == nullptr && target != nullptr)
		at = last_name(target);
	if (target != nullptr && with != nullptr && swapped == nullptr &&
	    std::strcmp(name, at) == 0 &&
	    (away == nullptr || std::rename(target, away) == 0) &&
	    std::rename(with, target) == 0)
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
