#pragma once

// Each case file is written through a stream of its own: opened, filled in
// large blocks, then flushed and closed, with every step checked.  A file
// that fails is named once on standard error, after it is closed, and the
// run goes on with the next one.  One file is open at a time.

// Creates or truncates name, in text mode.  A failure is kept for
// case_file_close to report; the writes until then are dropped.
void case_file_open(const char *name);

// Writes v, which is in 0..1000000000 as every number of gen's is, as
// printf's "%lld" does, and leaves room for one character after it.
void case_file_number(long long v);

// Writes c right after a number, in the room that it left.
void case_file_char(char c);

// Hands the rest to the stream, flushes and closes it.  If its open, a
// write, the flush or the close failed, names the file on standard error
// and returns false.
bool case_file_close();
