#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace decimal_detail
{

inline const char pairs[] = "00010203040506070809"
			    "10111213141516171819"
			    "20212223242526272829"
			    "30313233343536373839"
			    "40414243444546474849"
			    "50515253545556575859"
			    "60616263646566676869"
			    "70717273747576777879"
			    "80818283848586878889"
			    "90919293949596979899";

// Any value: two digits per step from the right.
inline char *write_any(char *p, long long v)
{
	unsigned long long u = static_cast<unsigned long long>(v);
	if (v < 0) {
		*p++ = '-';
		u = 0 - u;
	}
	int len = 1;
	for (unsigned long long t = u; t >= 10; t /= 10)
		len++;
	char *end = p + len, *q = end;
	while (u >= 100) {
		q -= 2;
		memcpy(q, pairs + 2 * (u % 100), 2);
		u /= 100;
	}
	if (u >= 10)
		memcpy(q - 2, pairs + 2 * u, 2);
	else
		q[-1] = static_cast<char>('0' + u);
	return end;
}

} // namespace decimal_detail

// The most bytes that write_decimal touches at p: a sign and 19 digits.
inline constexpr int decimal_room = 20;

// Writes v at p exactly as printf's "%lld" does and returns the end.  A
// number shorter than 8 characters still gets 8 bytes stored at p, so up to
// 7 bytes past the end are overwritten; never more than decimal_room in
// all.  Inline: it runs for every number.
inline char *write_decimal(char *p, long long v)
{
	using decimal_detail::pairs;
	if (std::endian::native != std::endian::little || v < 0 ||
	    v > 4294967295LL)
		return decimal_detail::write_any(p, v);

	// All of gen's numbers: the low eight digits made in a register, so
	// the bytes reach the buffer in two stores at most.
	unsigned w = static_cast<unsigned>(v);
	unsigned hi = w / 100000000, lo = w % 100000000;
	// The eight low digits side by side in one word, a byte each and the
	// first digit lowest: two lanes of four digits, each split in two,
	// twice.  x * 10486 >> 20 is x / 100 below 10000, and x * 103 >> 10
	// is x / 10 below 100, so no lane spills into the next.
	std::uint64_t lanes = lo / 10000 | std::uint64_t{lo % 10000} << 32;
	std::uint64_t q = (lanes * 10486 >> 20) & 0x0000007f0000007fULL;
	lanes = q | (lanes - q * 100) << 16;
	q = (lanes * 103 >> 10) & 0x000f000f000f000fULL;
	lanes = q | (lanes - q * 10) << 8;
	std::uint64_t low8 = lanes | 0x3030303030303030ULL;
	// Digit count: log10 from the bit width, then one correction.
	static const unsigned tens[10] = {
	    1,	    10,	     100,      1000,	  10000,
	    100000, 1000000, 10000000, 100000000, 1000000000};
	int guess = (std::bit_width(w | 1) * 1233) >> 12;
	int len = guess + ((w | 1) >= tens[guess]);
	if (len > 8) {
		if (len == 10)
			memcpy(p, pairs + 2 * hi, 2);
		else
			*p = static_cast<char>('0' + hi);
		memcpy(p + len - 8, &low8, 8);
	} else {
		std::uint64_t tail = low8 >> (8 * (8 - len));
		memcpy(p, &tail, 8);
	}
	return p + len;
}
