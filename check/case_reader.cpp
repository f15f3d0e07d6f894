#include "case_reader.hpp"

#include <cstdio>
#include <cstring>

namespace
{

struct Reader {
	const char *bytes;
	std::size_t len, pos;
	char *why;
	std::size_t why_size;
};

// The byte at pos, or the end, in words.
const char *found_at(const Reader &r, std::size_t pos, char *buf,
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

// Puts "byte POS: expected WHAT, found ..." into r.why, where what is
// formatted from what_format and i.
bool fault(Reader &r, std::size_t pos, const char *what_format, long long i = 0)
{
	char what[64], buf[32];
	std::snprintf(what, sizeof what, what_format, i);
	std::snprintf(r.why, r.why_size, "byte %zu: expected %s, found %s", pos,
		      what, found_at(r, pos, buf, sizeof buf));
	return false;
}

bool is_digit(const Reader &r, std::size_t pos)
{
	return pos < r.len &&
	       static_cast<unsigned char>(r.bytes[pos] - '0') <= 9;
}

// Puts "byte START: expected NAME PROBLEM, found DIGITS" into r.why for the
// digits at start..end.
bool number_fault(Reader &r, std::size_t start, std::size_t end,
		  const char *problem, const char *name_format, long long i)
{
	char name[32];
	std::snprintf(name, sizeof name, name_format, i);
	std::size_t digits = end - start;
	int shown = digits > 12 ? 12 : static_cast<int>(digits);
	std::snprintf(
	    r.why, r.why_size, "byte %zu: expected %s %s, found %.*s%s", start,
	    name, problem, shown, r.bytes + start, digits > 12 ? "..." : "");
	return false;
}

// Reads at r.pos the plain decimal number in 0..case_value_max that
// name_format and i name, and moves past it.
bool number(Reader &r, long long &v, const char *name_format, long long i = 0)
{
	std::size_t start = r.pos, end = start;
	// Eleven digits are out of range already: the rest are only counted.
	std::size_t stop = r.len - start < 11 ? r.len : start + 11;
	long long x = 0;
	for (; end < stop && is_digit(r, end); end++)
		x = x * 10 + (r.bytes[end] - '0');
	v = x;
	if (end == start)
		return fault(r, start, name_format, i);
	while (is_digit(r, end))
		end++;
	if (end - start > 1 && r.bytes[start] == '0')
		return number_fault(r, start, end, "without a leading zero",
				    name_format, i);
	if (v > case_value_max)
		return number_fault(r, start, end, "at most 1000000000",
				    name_format, i);
	r.pos = end;
	return true;
}

// Moves past the byte c at r.pos, which what_format and i describe.
bool byte(Reader &r, char c, const char *what_format, long long i = 0)
{
	if (r.pos >= r.len || r.bytes[r.pos] != c)
		return fault(r, r.pos, what_format, i);
	r.pos++;
	return true;
}

} // namespace

bool read_input_file(const char *bytes, std::size_t len, InputCase &c,
		     char *why, std::size_t why_size)
{
	Reader r = {bytes, len, 0, why, why_size};
	long long n;
	if (!number(r, n, "N"))
		return false;
	if (n != case_n) {
		std::snprintf(why, why_size,
			      "byte 0: expected N = %lld, found %lld", case_n,
			      n);
		return false;
	}
	if (!byte(r, ' ', "a space after N") || !number(r, c.m, "M"))
		return false;
	c.crlf = r.pos < len && bytes[r.pos] == '\r';
	if (c.crlf) {
		r.pos++;
		if (!byte(r, '\n', "a line break after the carriage return"))
			return false;
	} else if (!byte(r, '\n', "a line break after M")) {
		return false;
	}
	for (long long i = 0; i < case_n; i++)
		if (!number(r, c.values[i], "value %lld", i + 1) ||
		    !byte(r, ' ', "a space after value %lld", i + 1))
			return false;
	if (r.pos != len)
		return fault(r, r.pos, "the end of the file after value %lld",
			     case_n);
	return true;
}

bool read_answer_file(const char *bytes, std::size_t len, long long &answer,
		      char *why, std::size_t why_size)
{
	Reader r = {bytes, len, 0, why, why_size};
	if (!number(r, answer, "the answer"))
		return false;
	if (r.pos != len)
		return fault(r, r.pos, "the end of the file after the answer");
	return true;
}
