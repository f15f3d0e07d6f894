#pragma once

// Between case_folder.cpp and the one file of the host's own that CMake
// builds beside it: what each gives the other.

#include <cstddef>

#include "case_folder.hpp"

// The folder as given, to show; its path with a separator, to show and,
// on POSIX, to open by, empty for the current folder.  Set by
// use_case_folder, once.
extern const char *folder_shown;
extern char folder_prefix[case_path_room];

// The longest case file name, ".30.out", and its terminator.
inline constexpr std::size_t name_room = sizeof ".30.out";

// The host's: opens name of the folder for reading where it is a regular
// file (not_case_file or unreadable, with the reason in why, where not);
// reads at most n bytes of it; closes it.
long long open_regular(const char *name, const char **why);
long long read_some(int fd, char *p, std::size_t n);
void close_file(int fd);

// The shared part's: a folder or another file that is not a regular
// file, named by what it is; the C library's err where an open failed.
long long not_regular_file(bool is_folder, const char **why);
long long open_failure(int err, const char **why);
