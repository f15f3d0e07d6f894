#include "case_reader.hpp"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The bytes being read and where its fault goes.  The hot loop keeps its
// position in a local pointer instead.
struct Reader {
	const char *bytes;
	std::size_t len;
	char *why;
	std::size_t why_size;
};

// The byte at pos, or the end, in words.
static const char *found_at(const Reader &r, std::size_t pos, char *buf,
			    std::size_t size)
{
	if (pos >= r.len)
		return "the end of the file";
	unsigned char c = static_cast<unsigned char>(r.bytes[pos]);
	switch (c) {
	case ' ':
		return "a space";
	case '\n':
		return "a line break";
	case '\r':
		return "a carriage return";
	case '\t':
		return "a tab";
	case '\0':
		return "a NUL byte";
	}
	if (c >= '0' && c <= '9')
		std::snprintf(buf, size, "the digit %c", c);
	else if (c > ' ' && c < 127)
		std::snprintf(buf, size, "'%c'", c);
	else
		std::snprintf(buf, size, "the byte 0x%02x", c);
	return buf;
}

// What is expected, in words: what, then the number i where it is not 0,
// as in "a space after value 7".
static void describe(char *buf, std::size_t size, const char *what, long long i)
{
	if (i != 0)
		std::snprintf(buf, size, "%s %lld", what, i);
	else
		std::snprintf(buf, size, "%s", what);
}

// Puts "byte POS: expected WHAT I, found ..." into r.why.
static bool fault(const Reader &r, std::size_t pos, const char *what,
		  long long i = 0)
{
	char expected[64], buf[32];
	describe(expected, sizeof expected, what, i);
	std::snprintf(r.why, r.why_size, "byte %zu: expected %s, found %s", pos,
		      expected, found_at(r, pos, buf, sizeof buf));
	return false;
}

static bool is_digit(char c)
{
	return static_cast<unsigned char>(c - '0') <= 9;
}

// Puts "byte START: expected WHAT I PROBLEM, found DIGITS" into r.why for
// the digits from start on.
static bool number_fault(const Reader &r, std::size_t start,
			 const char *problem, const char *what, long long i)
{
	char expected[32];
	describe(expected, sizeof expected, what, i);
	std::size_t end = start;
	while (is_digit(r.bytes[end]))
		end++;
	std::size_t digits = end - start;
	int shown = digits > 12 ? 12 : static_cast<int>(digits);
	std::snprintf(r.why, r.why_size,
		      "byte %zu: expected %s %s, found %.*s%s", start, expected,
		      problem, shown, r.bytes + start,
		      digits > 12 ? "..." : "");
	return false;
}

// The plain decimal number in 0..case_value_max at p, scanned and
// converted in one pass: the byte after it, with its value in v; or null.
// Stops at the NUL after the bytes, which is no digit.
static const char *scan_number(const char *p, long long &v)
{
	const char *start = p;
	unsigned d = static_cast<unsigned char>(*p) - 48u;
	if (d > 9 || (d == 0 && is_digit(p[1])))
		return nullptr;
	// Unsigned, so that a long run of digits wraps harmlessly: more than
	// ten are out of range whatever they wrap to.
	unsigned long long x = d;
	while ((d = static_cast<unsigned char>(*++p) - 48u) <= 9)
		x = x * 10 + d;
	if (p - start > 10 || x > case_value_max)
		return nullptr;
	v = static_cast<long long>(x);
	return p;
}

// The eight bytes at p as one number, the first in its lowest byte, on
// any host.  Spelt out, so that gcc and clang make it one load.
static std::uint64_t eight_bytes(const char *p)
{
	const unsigned char *u = reinterpret_cast<const unsigned char *>(p);
	return std::uint64_t{u[0]} | std::uint64_t{u[1]} << 8 |
	       std::uint64_t{u[2]} << 16 | std::uint64_t{u[3]} << 24 |
	       std::uint64_t{u[4]} << 32 | std::uint64_t{u[5]} << 40 |
	       std::uint64_t{u[6]} << 48 | std::uint64_t{u[7]} << 56;
}

// The top bit of each byte of w that is not a digit.  Each test works on
// the low seven bits, where adding a byte's worth cannot carry into the
// next one.
static std::uint64_t non_digits(std::uint64_t w)
{
	const std::uint64_t ones = 0x0101010101010101, tops = ones * 0x80;
	std::uint64_t low = w & ~tops;
	std::uint64_t from_0 = low + ones * (0x80 - '0');     // top set: >= '0'
	std::uint64_t past_9 = low + ones * (0x80 - '9' - 1); // top: > '9'
	return (w | ~from_0 | past_9) & tops;
}

// The number that the first n digits of w spell, for n in 1..8.
static std::uint64_t digits_value(std::uint64_t w, unsigned n)
{
	// The digits moved to the top, zeros below them: the same number.
	// Only the bytes after the digits, shifted out, can borrow.
	std::uint64_t d = (w - 0x3030303030303030) << (64 - 8 * n);
	d = (d * 10 + (d >> 8)) & 0x00ff00ff00ff00ff;	// pairs of digits
	d = (d * 100 + (d >> 16)) & 0x0000ffff0000ffff; // fours
	return (d * 10000 + (d >> 32)) & 0xffffffff;
}

// A value and its space at p, read eight bytes at a time: the byte after
// the space, with the value in v; or null where the bytes are anything
// but a valid value, which scan_number then reads and words.  Reads the
// eleven bytes from p.  With no branch on the number of digits, a mix of
// nine- and ten-digit values costs no mispredicted jump apiece: in
// bench/run.sh gen-check took 0.55 to 0.58 times gen's CPU time on ten
// distinct cases, against 0.72 to 0.75 reading a byte at a time (and 0.41
// to 0.48 against 0.30 to 0.32 on values of one digit).
static const char *scan_value(const char *p, long long &v)
{
	// A leading zero, among other faults after a 0.
	if (p[0] == '0' && p[1] != ' ')
		return nullptr;
	std::uint64_t w = eight_bytes(p), non = non_digits(w);
	if (non != 0) {
		unsigned n = static_cast<unsigned>(std::countr_zero(non)) / 8;
		if (n == 0 || p[n] != ' ')
			return nullptr;
		v = static_cast<long long>(digits_value(w, n));
		return p + n + 1;
	}
	// Eight digits, then up to two more, taken in without a branch on
	// how many.
	unsigned d8 = static_cast<unsigned char>(p[8]) - 48u,
		 d9 = static_cast<unsigned char>(p[9]) - 48u;
	unsigned has8 = d8 <= 9, has9 = has8 & (d9 <= 9);
	std::uint64_t x = digits_value(w, 8);
	x = x * (1 + 9 * has8) + has8 * d8;
	x = x * (1 + 9 * has9) + has9 * d9;
	const char *after = p + 8 + has8 + has9;
	if (*after != ' ' || x > case_value_max)
		return nullptr;
	v = static_cast<long long>(x);
	return after + 1;
}

// Puts why scan_number refused what is at p, which what and i name, into
// r.why.
static bool scan_fault(const Reader &r, const char *p, const char *what,
		       long long i = 0)
{
	std::size_t at = static_cast<std::size_t>(p - r.bytes);
	if (!is_digit(*p))
		return fault(r, at, what, i);
	if (*p == '0')
		return number_fault(r, at, "without a leading zero", what, i);
	return number_fault(r, at, "at most 1000000000", what, i);
}

// The byte c at p, which what and i describe: the byte after it, or null
// with the fault in r.why.
static const char *expect_byte(const Reader &r, const char *p, char c,
			       const char *what, long long i = 0)
{
	if (*p == c)
		return p + 1;
	fault(r, static_cast<std::size_t>(p - r.bytes), what, i);
	return nullptr;
}

bool read_input_file(const char *bytes, std::size_t len, InputCase &c,
		     char *why, std::size_t why_size)
{
	const Reader r = {bytes, len, why, why_size};
	const char *end = bytes + len;
	// N is one number only, whatever its length.
	static_assert(case_n == 100000);
	const char *p = bytes;
	while (is_digit(*p))
		p++;
	if (p == bytes)
		return fault(r, 0, "N");
	if (p - bytes != 6 || std::memcmp(bytes, "100000", 6) != 0)
		return number_fault(r, 0, "= 100000", "N", 0);
	if ((p = expect_byte(r, p, ' ', "a space after N")) == nullptr)
		return false;
	const char *m = p;
	if ((p = scan_number(m, c.m)) == nullptr)
		return scan_fault(r, m, "M");
	c.crlf = *p == '\r';
	if (c.crlf)
		p = expect_byte(r, p + 1, '\n',
				"a line break after the carriage return");
	else
		p = expect_byte(r, p, '\n', "a line break after M");
	if (p == nullptr)
		return false;
	for (long long i = 0; i < case_n; i++) {
		const char *value = p;
		// The last few values, too near the end for eleven bytes, are
		// read a byte at a time.
		if (end - p >= 11) {
			const char *next = scan_value(p, c.values[i]);
			if (next != nullptr) {
				p = next;
				continue;
			}
		}
		if ((p = scan_number(value, c.values[i])) == nullptr)
			return scan_fault(r, value, "value", i + 1);
		if (*p != ' ')
			return fault(r, static_cast<std::size_t>(p - bytes),
				     "a space after value", i + 1);
		p++;
	}
	if (p != end)
		return fault(r, static_cast<std::size_t>(p - bytes),
			     "the end of the file after value", case_n);
	return true;
}

bool read_answer_file(const char *bytes, std::size_t len, long long &answer,
		      char *why, std::size_t why_size)
{
	const Reader r = {bytes, len, why, why_size};
	const char *p = scan_number(bytes, answer);
	if (p == nullptr)
		return scan_fault(r, bytes, "the answer");
	if (p != bytes + len)
		return fault(r, static_cast<std::size_t>(p - bytes),
			     "the end of the file after the answer");
	return true;
}
