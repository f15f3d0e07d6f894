#include "stdout_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "decimal.hpp"

static char current[64]; // file on standard output; empty if none
static int write_errno;	 // first write error on it
static bool any_failed;

// Numbers are formatted here and reach standard output in blocks: one
// fwrite per block costs far less than one formatted call per number.
// 128 KiB measured best: smaller means more write calls, larger only
// costs memory.
static char pending[1 << 17];
static size_t pending_len;

static void drain()
{
	if (current[0] != '\0' && write_errno == 0 && pending_len > 0) {
		errno = 0;
		if (fwrite(pending, 1, pending_len, stdout) != pending_len)
			write_errno = errno ? errno : EIO;
	}
	pending_len = 0;
}

static void report(const char *name, int err)
{
	fprintf(stderr, "gen: %s: %s\n", name, strerror(err ? err : EIO));
	any_failed = true;
}

// Write errors may show only when the buffer is flushed, and a reopen
// closes the old file without telling: flush and look before leaving it.
static void check_current()
{
	drain();
	if (current[0] == '\0')
		return;
	errno = 0;
	if (fflush(stdout) != 0 && write_errno == 0)
		write_errno = errno ? errno : EIO;
	if (ferror(stdout) && write_errno == 0)
		write_errno = EIO;
	if (write_errno != 0)
		report(current, write_errno);
	current[0] = '\0';
	write_errno = 0;
}

bool stdout_to(const char *name)
{
	check_current();
	errno = 0;
	if (freopen(name, "w", stdout) == nullptr) {
		report(name, errno);
		return false;
	}
	snprintf(current, sizeof current, "%s", name);
	return true;
}

void put_number(long long v, char after)
{
	// Room for a sign, 19 digits and the character after, and for
	// write_decimal's scribbling.
	if (pending_len > sizeof pending - 24)
		drain();
	char *end = write_decimal(pending + pending_len, v);
	*end = after;
	pending_len = static_cast<size_t>(end - pending) + (after != 0);
}

bool stdout_done()
{
	check_current();
	return !any_failed;
}
