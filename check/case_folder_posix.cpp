// The case files as POSIX names and opens them: a path of bytes that '/'
// alone separates.  Every case file is looked at and opened relative to
// the folder, opened once, so that the check stays in that folder
// whatever is renamed meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "case_folder_host.hpp"

// Opened to be searched, not listed: a folder that can be searched and
// not listed is checked as any other.
#ifdef O_SEARCH
static constexpr int search_only = O_SEARCH;
#else
static constexpr int search_only = O_PATH; // Linux's form of it
#endif
static int folder_fd;

bool use_case_folder(const char *folder, const char **why)
{
	folder_shown = folder != nullptr ? folder : ".";
	folder_fd = open(folder_shown, search_only | O_DIRECTORY);
	// Its entry "." is found only where the folder can be searched.
	struct stat st;
	if (folder_fd < 0 || fstatat(folder_fd, ".", &st, 0) != 0) {
		*why = std::strerror(errno);
		return false;
	}
	// A path that opened is short enough for its prefix.
	if (folder != nullptr) {
		std::size_t len = std::strlen(folder);
		std::snprintf(folder_prefix, sizeof folder_prefix, "%s%s",
			      folder, folder[len - 1] == '/' ? "" : "/");
	}
	return true;
}

static long long kind_of(const struct stat &st)
{
	return S_ISREG(st.st_mode)   ? regular_file
	       : S_ISDIR(st.st_mode) ? folder_file
				     : other_file;
}

long long look_at_name(const char *name, const char **why)
{
	struct stat st;
	if (fstatat(folder_fd, name, &st, 0) != 0)
		return open_failure(errno, why);
	return kind_of(st);
}

long long open_name(const char *name, const char **why)
{
	int fd = openat(folder_fd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
	return fd >= 0 ? fd : open_failure(errno, why);
}

long long look_at_open(int fd, const char **why)
{
	struct stat st;
	if (fstat(fd, &st) != 0)
		return open_failure(errno, why);
	return kind_of(st);
}

long long read_some(int fd, char *p, std::size_t n)
{
	return read(fd, p, n);
}

void close_file(int fd)
{
	close(fd);
}
