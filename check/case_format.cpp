#include "case_format.hpp"

#include <algorithm>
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
	char expected[64], buf[sizeof "the byte 0xff"];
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
	char expected[sizeof "value 100000"];
	describe(expected, sizeof expected, what, i);
	std::size_t end = start;
	while (is_digit(r.bytes[end]))
		end++;
	std::size_t digits = end - start;
	int shown = static_cast<int>(std::min<std::size_t>(digits, 12));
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
	// Any bound on the length from 10 to 19 digits would do: it is there
	// for the wrap alone.
	if (p - start > 10 || x > case_value_max)
		return nullptr;
	v = static_cast<long long>(x);
	return p;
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

bool parse_input_file(const char *bytes, std::size_t len, InputCase &c,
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
		long long v;
		if ((p = scan_number(value, v)) == nullptr)
			return scan_fault(r, value, "value", i + 1);
		c.values[i] = static_cast<std::uint32_t>(v);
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

bool parse_answer_file(const char *bytes, std::size_t len, long long &answer,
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
