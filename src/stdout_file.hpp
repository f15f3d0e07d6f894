#pragma once

// Standard output is pointed at one case file after another.  This keeps
// track of the file it is on, so that a file that cannot be created or
// written is reported once, by name, and nothing is written through a
// stream whose reopen failed.

// Checks the file being left, then reopens standard output on name with
// mode "w".  On failure reports it and returns false; writes are dropped
// until the next successful reopen.
bool stdout_to(const char *name);

// Writes v as "%lld" does, then the character after unless it is 0.
// Buffered here and handed to standard output in large blocks; dropped
// after a failed reopen or write.
void put_number(long long v, char after);

// Checks the last file.  False if any file of the run failed.
bool stdout_done();
