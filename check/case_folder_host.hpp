#pragma once

// Between case_folder.cpp and the one file of the host's own that CMake
// builds beside it: what each gives the other.

#include <cstddef>

#include "case_folder.hpp"

// The folder as given, and its path with a separator (empty for the
// current folder), both to show.  Set by use_case_folder, once.
extern const char *folder_shown;
extern char folder_prefix[case_path_room];

// The longest case file name, ".30.out", and its terminator.
inline constexpr std::size_t name_room = sizeof ".30.out";

// What a look at a file finds it to be.
enum FileKind { regular_file, folder_file, other_file };

// The host's, each on name in the folder or on an open descriptor: a
// look that follows links (a FileKind), an open for reading that cannot
// wait (a descriptor), a look at the open file (a FileKind), a read of at
// most n bytes (a count, or -1 with errno set), a close.  A look or an
// open that fails gives not_case_file or unreadable, with the reason in
// why, taken before anything else can change errno.
long long look_at_name(const char *name, const char **why);
long long open_name(const char *name, const char **why);
long long look_at_open(int fd, const char **why);
long long read_some(int fd, char *p, std::size_t n);
void close_file(int fd);

// The shared part's: the C library's err where a look or an open failed.
long long open_failure(int err, const char **why);
