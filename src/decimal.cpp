#include "decimal.hpp"

#include <cstring>

// "0000" to "9999", four bytes each, no terminators.  Filled before main
// runs: computed by the compiler instead, it takes more evaluation steps
// than some compilers allow by default.
static char quads[40000];

static const bool quads_filled = [] {
	for (int i = 0; i < 10000; i++)
		for (int d = 0, x = i; d < 4; d++, x /= 10)
			quads[4 * i + 3 - d] = static_cast<char>('0' + x % 10);
	return true;
}();

// The first one to four digits of a number, without leading zeros.  Reads
// into the next entry, which the last, 9999, never needs.
static char *put_head(char *p, std::uint32_t x)
{
	unsigned len = 1 + (x >= 10) + (x >= 100) + (x >= 1000);
	std::memcpy(p, &quads[4 * x + 4 - len], 4);
	return p + len;
}

// Four digits per table look-up, as the numbers are most of gen's work.
// In bench/run.sh's gen row, gen takes less than nine tenths of the CPU
// time of the same gen with this body made
// "return std::to_chars(p, p + 10, v).ptr;".
char *write_decimal(char *p, std::uint32_t v)
{
	if (v >= 100000000) {
		p = put_head(p, v / 100000000);
		std::uint32_t low = v % 100000000;
		std::memcpy(p, &quads[4 * (low / 10000)], 4);
		std::memcpy(p + 4, &quads[4 * (low % 10000)], 4);
		return p + 8;
	}
	if (v >= 10000) {
		p = put_head(p, v / 10000);
		std::memcpy(p, &quads[4 * (v % 10000)], 4);
		return p + 4;
	}
	return put_head(p, v);
}
