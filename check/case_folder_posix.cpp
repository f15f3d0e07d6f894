// The case files as POSIX names and opens them: a path of bytes that '/'
// alone separates.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "case_folder_host.hpp"

static char path[case_path_room]; // the path being opened

bool use_case_folder(const char *folder, const char **why)
{
	folder_shown = folder != nullptr ? folder : ".";
	if (folder != nullptr) {
		std::size_t len = std::strlen(folder);
		bool has_separator = folder[len - 1] == '/';
		if (len + !has_separator + name_room > sizeof path) {
			*why = std::strerror(ENAMETOOLONG);
			return false;
		}
		std::snprintf(folder_prefix, sizeof folder_prefix, "%s%s",
			      folder, has_separator ? "" : "/");
	}
	// Its entry "." is found only where the folder can be searched.
	struct stat st;
	case_path(".", path, sizeof path);
	if (stat(path, &st) != 0) {
		*why = std::strerror(errno);
		return false;
	}
	return true;
}

// Looked at before it is opened: an open alone ends a FIFO writer's wait
// or acts on a device.  Looked at again once open, in case something else
// took its place in between.
long long open_regular(const char *name, const char **why)
{
	struct stat st;
	case_path(name, path, sizeof path);
	if (stat(path, &st) != 0)
		return open_failure(errno, why);
	if (!S_ISREG(st.st_mode))
		return not_regular_file(S_ISDIR(st.st_mode), why);
	int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
	if (fd < 0)
		return open_failure(errno, why);
	if (fstat(fd, &st) != 0) {
		long long failure = open_failure(errno, why);
		close(fd);
		return failure;
	}
	if (!S_ISREG(st.st_mode)) {
		close(fd);
		return not_regular_file(S_ISDIR(st.st_mode), why);
	}
	return fd;
}

long long read_some(int fd, char *p, std::size_t n)
{
	return read(fd, p, n);
}

void close_file(int fd)
{
	close(fd);
}
