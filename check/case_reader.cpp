#include "case_reader.hpp"

#include <cstdio>
#include <cstring>

struct Reader {
	const char *bytes;
	std::size_t len, pos;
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
static bool fault(Reader &r, std::size_t pos, const char *what, long long i = 0)
{
	char expected[64], buf[32];
	describe(expected, sizeof expected, what, i);
	std::snprintf(r.why, r.why_size, "byte %zu: expected %s, found %s", pos,
		      expected, found_at(r, pos, buf, sizeof buf));
	return false;
}

static bool is_digit(const Reader &r, std::size_t pos)
{
	return pos < r.len &&
	       static_cast<unsigned char>(r.bytes[pos] - '0') <= 9;
}

// Puts "byte START: expected WHAT I PROBLEM, found DIGITS" into r.why for
// the digits at start..end.
static bool number_fault(Reader &r, std::size_t start, std::size_t end,
			 const char *problem, const char *what, long long i)
{
	char expected[32];
	describe(expected, sizeof expected, what, i);
	std::size_t digits = end - start;
	int shown = digits > 12 ? 12 : static_cast<int>(digits);
	std::snprintf(r.why, r.why_size,
		      "byte %zu: expected %s %s, found %.*s%s", start, expected,
		      problem, shown, r.bytes + start,
		      digits > 12 ? "..." : "");
	return false;
}

// The end of the run of digits at pos.
static std::size_t digits_end(const Reader &r, std::size_t pos)
{
	while (is_digit(r, pos))
		pos++;
	return pos;
}

// Reads at r.pos the plain decimal number in 0..case_value_max that what
// and i name, and moves past it.
static bool read_number(Reader &r, long long &v, const char *what,
			long long i = 0)
{
	std::size_t start = r.pos, end = digits_end(r, start);
	if (end == start)
		return fault(r, start, what, i);
	if (end - start > 1 && r.bytes[start] == '0')
		return number_fault(r, start, end, "without a leading zero",
				    what, i);
	// Eleven digits are out of range already, and are not converted,
	// so that no length can overflow.
	if (end - start > 10)
		return number_fault(r, start, end, "at most 1000000000", what,
				    i);
	v = 0;
	for (std::size_t p = start; p < end; p++)
		v = v * 10 + (r.bytes[p] - '0');
	if (v > case_value_max)
		return number_fault(r, start, end, "at most 1000000000", what,
				    i);
	r.pos = end;
	return true;
}

// Moves past the byte c at r.pos, which what and i describe.
static bool expect_byte(Reader &r, char c, const char *what, long long i = 0)
{
	if (r.pos >= r.len || r.bytes[r.pos] != c)
		return fault(r, r.pos, what, i);
	r.pos++;
	return true;
}

bool read_input_file(const char *bytes, std::size_t len, InputCase &c,
		     char *why, std::size_t why_size)
{
	Reader r = {bytes, len, 0, why, why_size};
	// N is one number only, whatever its length.
	static_assert(case_n == 100000);
	r.pos = digits_end(r, 0);
	if (r.pos == 0)
		return fault(r, 0, "N");
	if (r.pos != 6 || std::memcmp(bytes, "100000", 6) != 0)
		return number_fault(r, 0, r.pos, "= 100000", "N", 0);
	if (!expect_byte(r, ' ', "a space after N") ||
	    !read_number(r, c.m, "M"))
		return false;
	c.crlf = r.pos < len && bytes[r.pos] == '\r';
	if (c.crlf) {
		r.pos++;
		if (!expect_byte(r, '\n',
				 "a line break after the carriage return"))
			return false;
	} else if (!expect_byte(r, '\n', "a line break after M")) {
		return false;
	}
	for (long long i = 0; i < case_n; i++)
		if (!read_number(r, c.values[i], "value", i + 1) ||
		    !expect_byte(r, ' ', "a space after value", i + 1))
			return false;
	if (r.pos != len)
		return fault(r, r.pos, "the end of the file after value",
			     case_n);
	return true;
}

bool read_answer_file(const char *bytes, std::size_t len, long long &answer,
		      char *why, std::size_t why_size)
{
	Reader r = {bytes, len, 0, why, why_size};
	if (!read_number(r, answer, "the answer"))
		return false;
	if (r.pos != len)
		return fault(r, r.pos, "the end of the file after the answer");
	return true;
}
