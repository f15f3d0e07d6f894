// The case files as Windows names and opens them: a path in UTF-16 where
// '\' and '/' both separate, shown in messages in UTF-8.  Every case file
// is looked at and opened relative to the folder, held open from the
// start, so that the check stays in that folder whatever is renamed or
// repointed meanwhile: the system's own calls (ntdll) name a file by a
// folder's handle and a name in it, the C runtime's only by path.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <winternl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "case_folder_host.hpp"
#include "in_use.hpp"

// The folder, held open; its path with a separator, in UTF-16 and in
// UTF-8 to show.
static HANDLE folder_handle;
static wchar_t wide_prefix[path_units];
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
	std::size_t prefix_len = 0;
	if (folder != nullptr) {
		std::wmemcpy(wide_prefix, folder, len);
		prefix_len = len;
		if (!has_separator)
			wide_prefix[prefix_len++] = L'\\';
	}
	wide_prefix[prefix_len] = L'\0';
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
	folder_handle = CreateFileW(
	    f, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
	    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (folder_handle == INVALID_HANDLE_VALUE) {
		*why = words_of(GetLastError());
		return false;
	}
	return true;
}

// Opens name, of ASCII letters, in the held folder, case-insensitive as
// a path is, for synchronous I/O; the handle in *h, or the system's error
// code, 0 where it opened.
static wchar_t wide_name[name_room];
static DWORD open_in_folder(const char *name, ACCESS_MASK access, ULONG sharing,
			    ULONG options, HANDLE *h)
{
	std::size_t i = 0;
	for (; name[i] != '\0'; i++)
		wide_name[i] = static_cast<wchar_t>(name[i]);
	UNICODE_STRING unicode_name;
	unicode_name.Buffer = wide_name;
	unicode_name.Length = static_cast<USHORT>(i * sizeof(wchar_t));
	unicode_name.MaximumLength = unicode_name.Length;
	OBJECT_ATTRIBUTES a;
	InitializeObjectAttributes(&a, &unicode_name, OBJ_CASE_INSENSITIVE,
				   folder_handle, nullptr);
	IO_STATUS_BLOCK io;
	NTSTATUS status = NtCreateFile(
	    h, access | SYNCHRONIZE, &a, &io, nullptr, 0, sharing, FILE_OPEN,
	    options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
	return status < 0 ? RtlNtStatusToDosError(status) : 0;
}

// Opened for its attributes alone, which no other program's sharing
// refuses, and closed.
long long look_at_name(const char *name, const char **why)
{
	HANDLE h;
	DWORD e = open_in_folder(
	    name, FILE_READ_ATTRIBUTES,
	    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0, &h);
	if (e != 0)
		return system_failure(e, why);
	BY_HANDLE_FILE_INFORMATION info;
	BOOL looked = GetFileInformationByHandle(h, &info);
	e = GetLastError();
	CloseHandle(h);
	if (!looked)
		return system_failure(e, why);
	return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
		   ? folder_file
		   : regular_file;
}

// Opened as the C runtime's _wopen opens a file for reading, sharing read
// and write, then handed to the C runtime.
long long open_name(const char *name, const char **why)
{
	HANDLE h;
	DWORD e = open_in_folder(name, FILE_GENERIC_READ,
				 FILE_SHARE_READ | FILE_SHARE_WRITE,
				 FILE_NON_DIRECTORY_FILE, &h);
	if (e == ERROR_SHARING_VIOLATION) {
		*why = in_use_reason;
		return unreadable;
	}
	if (e != 0)
		return system_failure(e, why);
	int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_RDONLY);
	if (fd < 0) {
		CloseHandle(h);
		return open_failure(errno, why);
	}
	return fd;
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
