// Preloaded into a program under test: once stat(2) has looked at the path
// that SWAP_PATH names, the file that SWAP_WITH names is renamed over it,
// as another program may swap a file between a look and an open.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int stat(const char *__restrict path,
		    struct stat *__restrict st) noexcept
{
	using stat_call = int (*)(const char *, struct stat *);
	static stat_call next =
	    reinterpret_cast<stat_call>(dlsym(RTLD_NEXT, "stat"));
	int looked = next(path, st);
	const char *target = std::getenv("SWAP_PATH"),
		   *with = std::getenv("SWAP_WITH");
	if (target != nullptr && with != nullptr &&
	    std::strcmp(path, target) == 0)
		std::rename(with, target);
	return looked;
}
