#pragma once

// Writes "gen-check: ", name, text and a line break to standard error as
// one line that shows every name whole, however long: a control character
// (C0, DEL or C1, as a line break, a tab, an escape or NEL), the line and
// paragraph separators U+2028 and U+2029, and a byte that is not part of
// valid UTF-8 as \xHH, its two hex digits, for each of its bytes; on a
// Windows console in UTF-16, so that the console shows every letter;
// elsewhere as UTF-8 bytes.
void put_message(const char *name, const char *text);
