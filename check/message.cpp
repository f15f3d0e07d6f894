#include "message.hpp"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

// The longest message that gen-check makes: its two paths, each of every
// control character, and the words around them.
#ifdef _WIN32
static char shown[4 * 2 * 3 * 32768 + 1024];
static wchar_t wide[sizeof shown];
#else
static char shown[4 * 2 * 4096 + 1024];
#endif

void put_message(const char *text)
{
	std::size_t n = std::strlen(std::strcpy(shown, "gen-check: "));
	for (const char *p = text; *p != '\0' && n + 7 < sizeof shown; p++) {
		unsigned char c = static_cast<unsigned char>(*p);
		if (c < 0x20 || c == 0x7f)
			n += static_cast<std::size_t>(std::snprintf(
			    shown + n, sizeof shown - n, "\\x%02x", c));
		else
			shown[n++] = *p;
	}
#ifdef _WIN32
	// One write for the whole line: the console shows it as one.
	HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
	DWORD mode;
	if (GetConsoleMode(console, &mode)) {
		std::memcpy(shown + n, "\r\n", 3);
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
	}
#endif
	std::memcpy(shown + n, "\n", 2);
	std::fputs(shown, stderr);
}
