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

// A folder or another file that is not a regular file, named by what it
// is.
static long long not_regular_file(bool is_folder, const char **why)
{
	*why = is_folder ? std::strerror(EISDIR) : not_regular;
	return not_case_file;
}

// The C library's err: a file that is not there is proved missing; any
// other failure kept it from being read.
static long long open_failure(int err, const char **why)
{
	*why = std::strerror(err);
	return err == ENOENT ? not_case_file : unreadable;
}

// The longest case file name, ".30.out", and its terminator.
static constexpr std::size_t name_room = sizeof ".30.out";

// Each host's own: opens name of the folder for reading where it is a
// regular file (not_case_file or unreadable, with the reason in why,
// where not), reads at most n bytes of it, and closes it.
static long long open_regular(const char *name, const char **why);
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

// The system's error e in words: the C library's where they mean the
// same, so that both hosts word a missing file alike; else the system's
// own, in English where it has them.
static char system_words[512];
static const char *words_of(DWORD e)
{
	switch (e) {
	case ERROR_FILE_NOT_FOUND:
	case ERROR_PATH_NOT_FOUND:
		return std::strerror(ENOENT);
	case ERROR_ACCESS_DENIED:
		return std::strerror(EACCES);
	case ERROR_FILENAME_EXCED_RANGE:
		return std::strerror(ENAMETOOLONG);
	}
	wchar_t wide[256];
	DWORD flags =
	    FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
	DWORD n = FormatMessageW(flags, nullptr, e,
				 MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
				 wide, 256, nullptr);
	if (n == 0)
		n = FormatMessageW(flags, nullptr, e, 0, wide, 256, nullptr);
	while (n > 0 && (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' ||
			 wide[n - 1] == L' '))
		n--;
	// A sentence's full stop, which the C library's reasons do without.
	if (n > 0 && wide[n - 1] == L'.')
		n--;
	wide[n] = L'\0';
	if (n == 0)
		std::snprintf(system_words, sizeof system_words,
			      "system error %lu", e);
	else
		to_utf8(wide, system_words, sizeof system_words);
	return system_words;
}

static long long system_failure(DWORD e, const char **why)
{
	*why = words_of(e);
	return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND
		   ? not_case_file
		   : unreadable;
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
		*why = words_of(GetLastError());
		return false;
	}
	if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
		*why = std::strerror(ENOTDIR);
		return false;
	}
	// A folder's attributes are read even where it cannot be listed.
	std::wmemcpy(wide_path, wide_prefix, wide_prefix_len);
	std::wmemcpy(wide_path + wide_prefix_len, L"*", 2);
	WIN32_FIND_DATAW entry;
	HANDLE list = FindFirstFileW(wide_path, &entry);
	if (list != INVALID_HANDLE_VALUE) {
		FindClose(list);
	} else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
		*why = words_of(GetLastError());
		return false;
	}
	return true;
}

// Looked at before it is opened, so that a folder is never opened; looked
// at again once open, in case something else took its place in between.
static long long open_regular(const char *name, const char **why)
{
	std::wmemcpy(wide_path, wide_prefix, wide_prefix_len);
	std::size_t i = 0;
	for (; name[i] != '\0'; i++)
		wide_path[wide_prefix_len + i] = static_cast<wchar_t>(name[i]);
	wide_path[wide_prefix_len + i] = L'\0';
	DWORD attributes = GetFileAttributesW(wide_path);
	if (attributes == INVALID_FILE_ATTRIBUTES)
		return system_failure(GetLastError(), why);
	if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
		return not_regular_file(true, why);
	errno = 0;
	clear_in_use();
	int fd = _wopen(wide_path, _O_RDONLY | _O_BINARY);
	if (fd < 0) {
		if (in_use_failure()) {
			*why = in_use_reason;
			return unreadable;
		}
		// The system's own code, which the C library maps onto
		// fewer.
		return _doserrno != 0 ? system_failure(_doserrno, why)
				      : open_failure(errno, why);
	}
	long long status = fd;
	struct _stat64 st;
	if (_fstat64(fd, &st) != 0)
		status = open_failure(errno, why);
	else if ((st.st_mode & _S_IFMT) != _S_IFREG)
		status =
		    not_regular_file((st.st_mode & _S_IFMT) == _S_IFDIR, why);
	if (status < 0)
		_close(fd);
	return status;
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

// Looked at before it is opened: an open alone ends a FIFO writer's wait
// or acts on a device.  Looked at again once open, in case something else
// took its place in between.
static long long open_regular(const char *name, const char **why)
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
	long long status = fd;
	if (fstat(fd, &st) != 0)
		status = open_failure(errno, why);
	else if (!S_ISREG(st.st_mode))
		status = not_regular_file(S_ISDIR(st.st_mode), why);
	if (status < 0)
		close(fd);
	return status;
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
	return shown;
}

void case_path(const char *name, char *buf, std::size_t size)
{
	std::snprintf(buf, size, "%s%s", prefix, name);
}
