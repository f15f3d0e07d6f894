#pragma once

#include <cstdint>
#include <cstring>

// "0000" to "9999", four bytes each, no terminators.  Filled before main
// runs: computed by the compiler instead, it takes more evaluation steps
// than some compilers allow by default.
extern char decimal_quads[40000];

// The most bytes that write_decimal stores at p: the ten digits of the
// longest number, or four for a number shorter than that.
inline constexpr int decimal_room = 10;

// Writes v at p in plain decimal, as printf's "%u" does, and returns the
// end.  A number of fewer than four digits still gets four bytes stored
// at p.  Inline: it runs for every number.
inline char *write_decimal(char *p, std::uint32_t v)
{
	// The number's first one to four digits, without leading zeros.
	// Reads into the next entry, which the last, 9999, never needs.
	auto head = [](char *q, std::uint32_t x) {
		unsigned len = 1 + (x >= 10) + (x >= 100) + (x >= 1000);
		std::memcpy(q, &decimal_quads[4 * x + 4 - len], 4);
		return q + len;
	};
	if (v >= 100000000) {
		p = head(p, v / 100000000);
		std::uint32_t low = v % 100000000;
		std::memcpy(p, &decimal_quads[4 * (low / 10000)], 4);
		std::memcpy(p + 4, &decimal_quads[4 * (low % 10000)], 4);
		return p + 8;
	}
	if (v >= 10000) {
		p = head(p, v / 10000);
		std::memcpy(p, &decimal_quads[4 * (v % 10000)], 4);
		return p + 4;
	}
	return head(p, v);
}
