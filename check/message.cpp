#include "message.hpp"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

// The line as shown.  Big enough for the longest message that names case
// files: its two paths, each of every control character, and the words
// around them.  A longer one, which only a folder that is no path can
// give, goes out in parts.
#ifdef _WIN32
static char shown[4 * 2 * 3 * 32768 + 1024];
static wchar_t wide[sizeof shown];
#else
static char shown[4 * 2 * 4096 + 1024];
#endif
static std::size_t shown_len;
static bool shown_in_parts;

static void show(const char *bytes, std::size_t n)
{
	if (shown_len + n > sizeof shown) {
		std::fwrite(shown, 1, shown_len, stderr);
		shown_len = 0;
		shown_in_parts = true;
	}
	std::memcpy(shown + shown_len, bytes, n);
	shown_len += n;
}

static bool is_continuation(unsigned char c)
{
	return c >= 0x80 && c <= 0xbf;
}

// The length of the valid UTF-8 sequence at p, or 0: no overlong form, no
// surrogate, nothing above U+10FFFF.
static int utf8_length(const unsigned char *p)
{
	unsigned char c = p[0];
	if (c < 0x80)
		return 1;
	if (c >= 0xc2 && c <= 0xdf)
		return is_continuation(p[1]) ? 2 : 0;
	if (c >= 0xe0 && c <= 0xef) {
		unsigned char low = c == 0xe0 ? 0xa0 : 0x80,
			      high = c == 0xed ? 0x9f : 0xbf;
		return p[1] >= low && p[1] <= high && is_continuation(p[2]) ? 3
									    : 0;
	}
	if (c >= 0xf0 && c <= 0xf4) {
		unsigned char low = c == 0xf0 ? 0x90 : 0x80,
			      high = c == 0xf4 ? 0x8f : 0xbf;
		return p[1] >= low && p[1] <= high && is_continuation(p[2]) &&
			       is_continuation(p[3])
			   ? 4
			   : 0;
	}
	return 0;
}

// Whether the valid sequence of n bytes at p, n of at least 1, is a
// control character, or a separator that some readers take for a line
// break: C0, DEL, C1 (U+0080 to U+009F), U+2028 and U+2029.
static bool is_control(const unsigned char *p, int n)
{
	if (n == 1)
		return p[0] < 0x20 || p[0] == 0x7f;
	if (n == 2)
		return p[0] == 0xc2 && p[1] < 0xa0;
	return n == 3 && p[0] == 0xe2 && p[1] == 0x80 &&
	       (p[2] == 0xa8 || p[2] == 0xa9);
}

static void show_escaped(const char *text)
{
	const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
	while (*p != '\0') {
		int n = utf8_length(p);
		if (n > 0 && !is_control(p, n)) {
			show(reinterpret_cast<const char *>(p),
			     static_cast<std::size_t>(n));
			p += n;
			continue;
		}
		// A control's later bytes, alone, are no valid UTF-8 either.
		char hex[5];
		std::snprintf(hex, sizeof hex, "\\x%02x", *p++);
		show(hex, 4);
	}
}

void put_message(const char *name, const char *text)
{
	shown_len = 0;
	shown_in_parts = false;
	show("gen-check: ", 11);
	show_escaped(name);
	show_escaped(text);
#ifdef _WIN32
	// One write for the whole line: the console shows it as one.
	HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
	DWORD mode;
	if (!shown_in_parts && GetConsoleMode(console, &mode)) {
		show("\r\n", 3);
		int units = MultiByteToWideChar(
		    CP_UTF8, 0, shown, -1, wide,
		    static_cast<int>(sizeof wide / sizeof wide[0]));
		DWORD written;
		if (units > 1) {
			std::fflush(stderr);
			WriteConsoleW(console, wide,
				      static_cast<DWORD>(units - 1), &written,
				      nullptr);
			return;
		}
		shown_len -= 3;
	}
#endif
	show("\n", 1);
	std::fwrite(shown, 1, shown_len, stderr);
}
