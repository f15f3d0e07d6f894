#include "case_folder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "case_folder_host.hpp"

const char *folder_shown;
char folder_prefix[case_path_room];

static const char not_regular[] = "not a regular file";

// A file that is not there, or a link through a file to it, is proved
// missing; any other failure kept it from being read.
long long open_failure(int err, const char **why)
{
	*why = std::strerror(err);
	return err == ENOENT || err == ENOTDIR ? not_case_file : unreadable;
}

// A folder or another file that is not a regular file, named by what it
// is.
static long long not_regular_file(long long kind, const char **why)
{
	*why = kind == folder_file ? std::strerror(EISDIR) : not_regular;
	return not_case_file;
}

// Looked at before it is opened: an open alone ends a FIFO writer's wait
// or acts on a device, and a folder is never opened.  Looked at again
// once open, in case something else took its place in between.
static long long open_regular(const char *name, const char **why)
{
	long long kind = look_at_name(name, why);
	if (kind < 0)
		return kind;
	if (kind != regular_file)
		return not_regular_file(kind, why);
	long long fd = open_name(name, why);
	if (fd < 0)
		return fd;
	kind = look_at_open(static_cast<int>(fd), why);
	if (kind == regular_file)
		return fd;
	close_file(static_cast<int>(fd));
	return kind < 0 ? kind : not_regular_file(kind, why);
}

long long read_case_file(const char *name, char *buf, std::size_t size,
			 const char **why)
{
	long long opened = open_regular(name, why);
	if (opened < 0)
		return opened;
	int fd = static_cast<int>(opened);
	std::size_t len = 0;
	while (len < size) {
		long long n = read_some(fd, buf + len, size - len);
		if (n < 0) {
			// Whatever was read before is no file's whole.
			*why = std::strerror(errno);
			close_file(fd);
			return unreadable;
		}
		if (n == 0)
			break;
		len += static_cast<std::size_t>(n);
	}
	close_file(fd);
	return static_cast<long long>(len);
}

const char *case_folder_shown()
{
	return folder_shown;
}

void case_path(const char *name, char *buf, std::size_t size)
{
	std::snprintf(buf, size, "%s%s", folder_prefix, name);
}
