#include "stdout_file.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

static char current[64]; // file on standard output; empty if none
static int write_errno;	 // first write error on it
static bool any_failed;

static void report(const char *name, int err)
{
	fprintf(stderr, "gen: %s: %s\n", name, strerror(err ? err : EIO));
	any_failed = true;
}

// Write errors may show only when the buffer is flushed, and a reopen
// closes the old file without telling: flush and look before leaving it.
static void check_current()
{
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

void out(const char *fmt, ...)
{
	if (current[0] == '\0' || write_errno != 0)
		return;
	va_list ap;
	va_start(ap, fmt);
	errno = 0;
	if (vprintf(fmt, ap) < 0)
		write_errno = errno ? errno : EIO;
	va_end(ap);
}

bool stdout_done()
{
	check_current();
	return !any_failed;
}
