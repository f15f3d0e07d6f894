#include "case_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "decimal.hpp"

static FILE *file;	   // the open case file; null if its open failed
static char file_name[64]; // its name, for the message
static int file_errno;	   // its first error; 0 while none
static bool any_failed;

// Numbers are formatted here and reach the stream in blocks: one fwrite
// per block costs far less than one formatted call per number.  128 KiB
// measured best: smaller means more write calls, larger only costs memory.
static char pending[1 << 17];
static size_t pending_len;

static void note_error(int err)
{
	if (file_errno == 0)
		file_errno = err != 0 ? err : EIO;
}

static void drain()
{
	if (file != nullptr && file_errno == 0 && pending_len > 0) {
		errno = 0;
		if (fwrite(pending, 1, pending_len, file) != pending_len)
			note_error(errno);
	}
	pending_len = 0;
}

void case_file_open(const char *name)
{
	snprintf(file_name, sizeof file_name, "%s", name);
	file_errno = 0;
	pending_len = 0;
	errno = 0;
	file = fopen(name, "w");
	if (file == nullptr)
		note_error(errno);
}

void case_file_number(long long v)
{
	if (pending_len > sizeof pending - decimal_room)
		drain();
	pending_len = static_cast<size_t>(
	    write_decimal(pending + pending_len, v) - pending);
}

void case_file_char(char c)
{
	if (pending_len == sizeof pending)
		drain();
	pending[pending_len++] = c;
}

void case_file_close()
{
	drain();
	if (file != nullptr) {
		if (ferror(file))
			note_error(EIO);
		errno = 0;
		if (fclose(file) != 0)
			note_error(errno);
		file = nullptr;
	}
	// Reported only once the file is closed, so that the message cannot
	// land in it even where standard error was closed and its descriptor
	// reused for the file.
	if (file_errno != 0) {
		fprintf(stderr, "gen: %s: %s\n", file_name,
			strerror(file_errno));
		any_failed = true;
	}
}

bool every_case_file_written()
{
	return !any_failed;
}
