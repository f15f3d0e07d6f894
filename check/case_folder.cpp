#include "case_folder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "case_folder_host.hpp"

const char *folder_shown;
char folder_prefix[case_path_room];

static const char not_regular[] = "not a regular file";

long long not_regular_file(bool is_folder, const char **why)
{
	*why = is_folder ? std::strerror(EISDIR) : not_regular;
	return not_case_file;
}

// A file that is not there, or a link through a file to it, is proved
// missing; any other failure kept it from being read.
long long open_failure(int err, const char **why)
{
	*why = std::strerror(err);
	return err == ENOENT || err == ENOTDIR ? not_case_file : unreadable;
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
