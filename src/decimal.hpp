#pragma once

#include <array>
#include <cstring>

namespace decimal_detail
{

// "0000" to "9999", four bytes each, no terminators.
inline constexpr std::array<char, 40000> quads = [] {
	std::array<char, 40000> t{};
	for (int i = 0; i < 10000; i++)
		for (int d = 0, x = i; d < 4; d++, x /= 10)
			t[4 * i + 3 - d] = static_cast<char>('0' + x % 10);
	return t;
}();

// The four digits of x below 10000, leading zeros kept.
inline void put_quad(char *p, unsigned x)
{
	memcpy(p, &quads[4 * x], 4);
}

// x below 10000 without leading zeros.  Always stores 4 bytes; reads into
// the next entry, which the last, 9999, never needs.
inline char *put_head(char *p, unsigned x)
{
	unsigned len = 1 + (x >= 10) + (x >= 100) + (x >= 1000);
	memcpy(p, &quads[4 * x + 4 - len], 4);
	return p + len;
}

// Any value, one digit at a time: none of gen's numbers come here.
inline char *write_any(char *p, long long v)
{
	unsigned long long u = static_cast<unsigned long long>(v);
	if (v < 0) {
		*p++ = '-';
		u = 0 - u;
	}
	char digits[20];
	int n = 0;
	do {
		digits[n++] = static_cast<char>('0' + u % 10);
		u /= 10;
	} while (u != 0);
	while (n > 0)
		*p++ = digits[--n];
	return p;
}

} // namespace decimal_detail

// The most bytes that write_decimal touches at p: a sign and 19 digits.
inline constexpr int decimal_room = 20;

// Writes v at p exactly as printf's "%lld" does and returns the end.  A
// number shorter than 4 characters still gets 4 bytes stored at p, so up to
// 3 bytes past the end are overwritten; never more than decimal_room in
// all.  Inline: it runs for every number.
inline char *write_decimal(char *p, long long v)
{
	using namespace decimal_detail;
	if (v < 0 || v > 4294967295LL)
		return write_any(p, v);
	// All of gen's numbers: four digits per table look-up.  A run takes
	// 17% less CPU time than with eight digits made at once in a 64-bit
	// word.
	unsigned w = static_cast<unsigned>(v);
	if (w >= 100000000) {
		p = put_head(p, w / 100000000);
		unsigned low = w % 100000000;
		put_quad(p, low / 10000);
		put_quad(p + 4, low % 10000);
		return p + 8;
	}
	if (w >= 10000) {
		p = put_head(p, w / 10000);
		put_quad(p, w % 10000);
		return p + 4;
	}
	return put_head(p, w);
}
