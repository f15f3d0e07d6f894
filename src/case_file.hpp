#pragma once

// Each case file is written through a stream of its own: opened, filled in
// large blocks, then flushed and closed, with every step checked.  A file
// that fails is named once on standard error, after it is closed, and the
// run goes on with the next one.  One file is open at a time.

// Creates or truncates name, in text mode.  On failure reports it, and the
// writes up to the next case_file_close are dropped.
void case_file_open(const char *name);

// Writes v as printf's "%lld" does.
void case_file_number(long long v);

// Writes one character.
void case_file_char(char c);

// Hands the rest to the stream, closes it, and reports the file if its
// open, a write or its close failed.
void case_file_close();

// True if every case file of the run was opened, written and closed
// without an error.
bool every_case_file_written();
