#pragma once

// Writes "gen-check: ", text and a line break to standard error as one
// line that shows every name whole: a control character in text (a line
// break, a tab, an escape) as \xHH, its two hex digits; on a Windows
// console in UTF-16, so that the console shows every letter; elsewhere as
// UTF-8 bytes.
void put_message(const char *text);
