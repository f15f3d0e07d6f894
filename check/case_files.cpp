#include "case_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "case_files_host.hpp"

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
	long long len = 0;
	while (static_cast<std::size_t>(len) < size) {
		long long n = read_some(fd, buf + len,
					size - static_cast<std::size_t>(len));
		if (n < 0) {
			*why = std::strerror(errno);
			len = unreadable;
			break;
		}
		if (n == 0)
			break;
		len += n;
	}
	close_file(fd);
	return len;
}

const char *case_folder_shown()
{
	return folder_shown;
}

void case_path(const char *name, char *buf, std::size_t size)
{
	std::snprintf(buf, size, "%s%s", folder_prefix, name);
}
