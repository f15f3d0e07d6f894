// The case files as Windows names and opens them: a path in UTF-16 where
// '\' and '/' both separate, shown in messages in UTF-8.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "case_folder_host.hpp"
#include "in_use.hpp"

// The folder's path with a separator, in UTF-16 to open by and in UTF-8
// to show; the path being opened.
static wchar_t wide_prefix[path_units];
static std::size_t wide_prefix_len;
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
	folder_shown = shown_utf8;
	std::size_t len = std::wcslen(f);
	// "C:" alone is drive C's current folder, not its root.
	wchar_t last = f[len - 1];
	bool has_separator = last == L'\\' || last == L'/' || last == L':';
	if (len + !has_separator + name_room > path_units) {
		*why = std::strerror(ENAMETOOLONG);
		return false;
	}
	wide_prefix_len = 0;
	if (folder != nullptr) {
		std::wmemcpy(wide_prefix, folder, len);
		wide_prefix_len = len;
		if (!has_separator)
			wide_prefix[wide_prefix_len++] = L'\\';
	}
	wide_prefix[wide_prefix_len] = L'\0';
	to_utf8(wide_prefix, folder_prefix, sizeof folder_prefix);

	DWORD attributes = GetFileAttributesW(f);
	if (attributes == INVALID_FILE_ATTRIBUTES) {
		*why = words_of(GetLastError());
		return false;
	}
	if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
		*why = std::strerror(ENOTDIR);
		return false;
	}
	// Held open until the check ends, without FILE_SHARE_DELETE, so that
	// the folder cannot be renamed or removed meanwhile.  Its attributes
	// are read even where it cannot be listed: the right to list it is
	// asked for here.
	HANDLE held = CreateFileW(
	    f, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
	    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (held == INVALID_HANDLE_VALUE) {
		*why = words_of(GetLastError());
		return false;
	}
	return true;
}

// Puts the folder's path and name, of ASCII letters, into wide_path.
static void make_wide_path(const char *name)
{
	std::wmemcpy(wide_path, wide_prefix, wide_prefix_len);
	std::size_t i = 0;
	for (; name[i] != '\0'; i++)
		wide_path[wide_prefix_len + i] = static_cast<wchar_t>(name[i]);
	wide_path[wide_prefix_len + i] = L'\0';
}

long long look_at_name(const char *name, const char **why)
{
	make_wide_path(name);
	DWORD attributes = GetFileAttributesW(wide_path);
	if (attributes == INVALID_FILE_ATTRIBUTES)
		return system_failure(GetLastError(), why);
	return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? folder_file
							    : regular_file;
}

long long open_name(const char *name, const char **why)
{
	make_wide_path(name);
	errno = 0;
	clear_in_use();
	int fd = _wopen(wide_path, _O_RDONLY | _O_BINARY);
	if (fd >= 0)
		return fd;
	if (in_use_failure()) {
		*why = in_use_reason;
		return unreadable;
	}
	// The system's own code, which the C library maps onto fewer.
	return _doserrno != 0 ? system_failure(_doserrno, why)
			      : open_failure(errno, why);
}

long long look_at_open(int fd, const char **why)
{
	struct _stat64 st;
	if (_fstat64(fd, &st) != 0)
		return open_failure(errno, why);
	switch (st.st_mode & _S_IFMT) {
	case _S_IFREG:
		return regular_file;
	case _S_IFDIR:
		return folder_file;
	}
	return other_file;
}

// Reads at most n bytes: _read takes an unsigned count.
long long read_some(int fd, char *p, std::size_t n)
{
	return _read(fd, p, static_cast<unsigned>(n < 1u << 30 ? n : 1u << 30));
}

void close_file(int fd)
{
	_close(fd);
}
