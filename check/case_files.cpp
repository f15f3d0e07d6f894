#include "case_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "open_failure.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

static const char not_regular[] = "not a regular file";
static const char *shown; // the folder as given

// The longest case file name, ".30.out", and its terminator.
static constexpr std::size_t name_room = sizeof ".30.out";

// Each host's own: opens name of the folder for reading where it is a
// regular file (-1, with the reason in why, where not), reads at most n
// bytes of it, and closes it.
static int open_regular(const char *name, const char **why);
static long long read_some(int fd, char *p, std::size_t n);
static void close_file(int fd);

#ifdef _WIN32

// The folder's path with a separator, in UTF-16 to open by and in UTF-8
// to show; the path being opened.
static wchar_t wide_prefix[path_units];
static std::size_t wide_prefix_len;
static char prefix[case_path_room];
static wchar_t wide_path[path_units];
static char shown_utf8[case_path_room];

static void to_utf8(const wchar_t *from, char *to, std::size_t size)
{
	if (WideCharToMultiByte(CP_UTF8, 0, from, -1, to,
				static_cast<int>(size), nullptr, nullptr) == 0)
		to[0] = '\0';
}

// The C library's number for the system's error code e, for its words.
static int errno_of(DWORD e)
{
	switch (e) {
	case ERROR_FILE_NOT_FOUND:
	case ERROR_PATH_NOT_FOUND:
		return ENOENT;
	case ERROR_ACCESS_DENIED:
		return EACCES;
	case ERROR_FILENAME_EXCED_RANGE:
		return ENAMETOOLONG;
	}
	return EINVAL;
}

bool use_case_folder(const wchar_t *folder, const char **why)
{
	const wchar_t *f = folder != nullptr ? folder : L".";
	to_utf8(f, shown_utf8, sizeof shown_utf8);
	shown = shown_utf8;
	std::size_t len = std::wcslen(f);
	if (len + 1 + name_room > path_units) {
		*why = std::strerror(ENAMETOOLONG);
		return false;
	}
	wide_prefix_len = 0;
	if (folder != nullptr) {
		std::wmemcpy(wide_prefix, folder, len);
		wide_prefix_len = len;
		// "C:" alone is drive C's current folder, not its root.
		wchar_t last = folder[len - 1];
		if (last != L'\\' && last != L'/' && last != L':')
			wide_prefix[wide_prefix_len++] = L'\\';
	}
	wide_prefix[wide_prefix_len] = L'\0';
	to_utf8(wide_prefix, prefix, sizeof prefix);

	DWORD attributes = GetFileAttributesW(f);
	if (attributes == INVALID_FILE_ATTRIBUTES) {
		*why = std::strerror(errno_of(GetLastError()));
		return false;
	}
	if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
		*why = std::strerror(ENOTDIR);
		return false;
	}
	return true;
}

static int open_regular(const char *name, const char **why)
{
	std::wmemcpy(wide_path, wide_prefix, wide_prefix_len);
	std::size_t i = 0;
	for (; name[i] != '\0'; i++)
		wide_path[wide_prefix_len + i] = static_cast<wchar_t>(name[i]);
	wide_path[wide_prefix_len + i] = L'\0';
	errno = 0;
	clear_in_use();
	int fd = _wopen(wide_path, _O_RDONLY | _O_BINARY);
	if (fd < 0) {
		int err = errno;
		DWORD attributes = GetFileAttributesW(wide_path);
		if (in_use_failure())
			*why = in_use_reason;
		else if (attributes != INVALID_FILE_ATTRIBUTES &&
			 (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
			*why = std::strerror(EISDIR);
		else
			*why = std::strerror(err);
		return -1;
	}
	struct _stat64 st;
	*why = nullptr;
	if (_fstat64(fd, &st) != 0)
		*why = std::strerror(errno);
	else if ((st.st_mode & _S_IFMT) != _S_IFREG)
		*why = not_regular;
	if (*why == nullptr)
		return fd;
	_close(fd);
	return -1;
}

// Reads at most n bytes: _read takes an unsigned count.
static long long read_some(int fd, char *p, std::size_t n)
{
	return _read(fd, p, static_cast<unsigned>(n < 1u << 30 ? n : 1u << 30));
}

static void close_file(int fd)
{
	_close(fd);
}

#else

// The folder's path with a separator; the path being opened.
static char prefix[case_path_room];
static char path[case_path_room];

bool use_case_folder(const char *folder, const char **why)
{
	shown = folder != nullptr ? folder : ".";
	prefix[0] = '\0';
	if (folder != nullptr) {
		std::size_t len = std::strlen(folder);
		if (len + 1 + name_room > sizeof path) {
			*why = std::strerror(ENAMETOOLONG);
			return false;
		}
		std::memcpy(prefix, folder, len);
		if (folder[len - 1] != '/')
			prefix[len++] = '/';
		prefix[len] = '\0';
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

static int open_regular(const char *name, const char **why)
{
	struct stat st;
	// Not blocking: a FIFO opens at once, and fstat then names it.
	case_path(name, path, sizeof path);
	int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
	if (fd < 0) {
		int err = errno;
		// A socket cannot be opened at all.
		bool other = stat(path, &st) == 0 && !S_ISREG(st.st_mode) &&
			     !S_ISDIR(st.st_mode);
		*why = other ? not_regular : std::strerror(err);
		return -1;
	}
	*why = nullptr;
	if (fstat(fd, &st) != 0)
		*why = std::strerror(errno);
	else if (S_ISDIR(st.st_mode))
		*why = std::strerror(EISDIR);
	else if (!S_ISREG(st.st_mode))
		*why = not_regular;
	if (*why == nullptr)
		return fd;
	close(fd);
	return -1;
}

static long long read_some(int fd, char *p, std::size_t n)
{
	return read(fd, p, n);
}

static void close_file(int fd)
{
	close(fd);
}

#endif

long long read_case_file(const char *name, char *buf, std::size_t size,
			 const char **why)
{
	int fd = open_regular(name, why);
	if (fd < 0)
		return -1;
	std::size_t len = 0;
	while (len < size) {
		long long n = read_some(fd, buf + len, size - len);
		if (n < 0) {
			*why = std::strerror(errno);
			break;
		}
		if (n == 0)
			break;
		len += static_cast<std::size_t>(n);
	}
	close_file(fd);
	return *why == nullptr ? static_cast<long long>(len) : -1;
}

const char *case_folder_shown()
{
	return shown;
}

void case_path(const char *name, char *buf, std::size_t size)
{
	std::snprintf(buf, size, "%s%s", prefix, name);
}
