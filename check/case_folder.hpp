#pragma once

#include <cstddef>

// The folder of the case files and the reading of them, as the host names
// and opens files: on POSIX a path of bytes that '/' alone separates; on
// Windows a path in UTF-16 where '\' and '/' both separate, shown in
// messages in UTF-8.

#ifdef _WIN32
using arg_char = wchar_t; // the command line as Windows hands it over
// The longest path that Windows allows, in UTF-16 units; in UTF-8 each
// takes at most three bytes.
inline constexpr std::size_t path_units = 32768;
inline constexpr std::size_t case_path_room = 3 * path_units;
#else
using arg_char = char;
// The longest folder path that Linux opens, terminator included, and a
// separator and a case file's name after it: case files are opened in the
// folder, and their paths only shown.
inline constexpr std::size_t case_path_room = 4096 + sizeof "/.30.out" - 1;
#endif

// Takes hold of the folder as given on the command line, or of the
// current folder where folder is null, for the rest of the check: every
// case file is then read from that folder, whatever is renamed meanwhile.
// False, with the reason in why, if it is not a folder whose files can be
// reached.
bool use_case_folder(const arg_char *folder, const char **why);

// The folder as given, for messages.
const char *case_folder_shown();

// Puts the path that name in the folder is opened as into buf, of size
// bytes, for messages: name alone for the current folder.  Every case
// file's path fits in case_path_room.
void case_path(const char *name, char *buf, std::size_t size);

// What read_case_file returns in place of a length: a file proved not to
// be a case file (missing, or not a regular file), or one that exists and
// could not be read whole (no right to, an I/O error, even after a part
// was read, held by another program).
inline constexpr long long not_case_file = -1;
inline constexpr long long unreadable = -2;

// Reads the regular file name of the folder into buf, of size bytes,
// opening nothing else and with nothing that can wait; returns its
// length, or one of the two above with the reason in why.
long long read_case_file(const char *name, char *buf, std::size_t size,
			 const char **why);
