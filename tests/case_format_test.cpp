// gen-check's reader on byte strings: every edge of the input and answer
// formats, with the exact message for each fault.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "case_format.hpp"
#include "harness.hpp"
#include "prefix_answer.hpp"

namespace
{

std::string repeat(const std::string &s, int times)
{
	std::string r;
	for (int i = 0; i < times; i++)
		r += s;
	return r;
}

// An input file whose header is head and whose values are first, then
// 99999 sevens.
std::string input(const std::string &head, const std::string &first = "7")
{
	// With a one-digit M, LF and the default first, the header "100000 5\n" takes 9 bytes and the
	// values 2 * 100000, so the file ends at byte 200009. The offsets expected below follow from
	// this: N at 0, its space at 6, M at 7, the line break at 8 and value 1 at 9.
	return head + first + " " + repeat("7 ", 99999);
}

// Must stand before input_rows, whose rows copy it: objects of one file that are filled at run
// time are filled in the order of their definitions.
const std::string largest = largest_input();

// One file and the verdict expected on it, for either parser. bytes is a std::string because its
// length counts: a file may hold a NUL, and a row that needs one gives the length outright, as a
// plain literal would end there.
struct Row {
	const char *what;
	std::string bytes;
	const char *fault; // null where the file is valid
};

// Offsets count from 0. A number that is complete but not allowed is reported at its first digit;
// a missing number or a wrong separator, at the byte found in its place. The number is judged
// before the byte that follows it: "10000:" is faulted at byte 0 for its value, while "100000:"
// passes as N and is faulted at byte 6 for the colon.
const Row input_rows[] = {
    {"the largest valid file", largest, nullptr},
    {"one byte more than the largest", largest + "0",
     "byte 1100019: expected the end of the file after value 100000, found "
     "the digit 0"},
    // The longest fault of all.
    {"a carriage return after the largest", largest + "\r",
     "byte 1100019: expected the end of the file after value 100000, found "
     "a carriage return"},
    {"LF", input("100000 5\n"), nullptr},
    {"CR LF", input("100000 5\r\n"), nullptr},
    {"values of 0 and 1000000000", input("100000 0\n", "1000000000"), nullptr},
    {"a value of 1000000001", input("100000 5\n", "1000000001"),
     "byte 9: expected value 1 at most 1000000000, found 1000000001"},
    {"M of 1000000001", input("100000 1000000001\n"),
     "byte 7: expected M at most 1000000000, found 1000000001"},
    {"a value of 11 digits", input("100000 5\n", "10000000000"),
     "byte 9: expected value 1 at most 1000000000, found 10000000000"},
    {"a value of 12 digits", input("100000 5\n", "999999999999"),
     "byte 9: expected value 1 at most 1000000000, found 999999999999"},
    {"a value of 13 digits", input("100000 5\n", "1234567890123"),
     "byte 9: expected value 1 at most 1000000000, found 123456789012..."},
    // Wraps to a negative number where it is converted.
    {"a value of 19 digits", input("100000 5\n", "9999999999999999999"),
     "byte 9: expected value 1 at most 1000000000, found 999999999999..."},
    // 2^64, which wraps to 0 where it is converted.
    {"a value of 20 digits", input("100000 5\n", "18446744073709551616"),
     "byte 9: expected value 1 at most 1000000000, found 184467440737..."},
    {"a value of 01", input("100000 5\n", "01"),
     "byte 9: expected value 1 without a leading zero, found 01"},
    {"a CR without LF", input("100000 5\r"),
     "byte 9: expected a line break after the carriage return, found the "
     "digit 7"},
    {"LF CR", input("100000 5\n\r"),
     "byte 9: expected value 1, found a carriage return"},
    {"a tab after N", input("100000\t5\n"),
     "byte 6: expected a space after N, found a tab"},
    // One space, and only between N and M.
    {"a space before N", input(" 100000 5\n"),
     "byte 0: expected N, found a space"},
    {"two spaces before M", input("100000  5\n"),
     "byte 7: expected M, found a space"},
    {"a space after M", input("100000 5 \n"),
     "byte 8: expected a line break after M, found a space"},
    {"a space after M and its CR", input("100000 5\r \n"),
     "byte 9: expected a line break after the carriage return, found a "
     "space"},
    // The bytes beside the digits, and at the ends of the printable ones.
    {"M of ':'", input("100000 :\n"), "byte 7: expected M, found ':'"},
    // No sign, as the C library's conversions would take.
    {"a + before M", input("100000 +5\n"), "byte 7: expected M, found '+'"},
    {"a - before M", input("100000 -5\n"), "byte 7: expected M, found '-'"},
    {"a + before the first value", input("100000 5\n", "+7"),
     "byte 9: expected value 1, found '+'"},
    {"M of '/'", input("100000 /\n"), "byte 7: expected M, found '/'"},
    {"a first value of ':'", input("100000 5\n", ":"),
     "byte 9: expected value 1, found ':'"},
    {"'~' after M", input("100000 5~\n"),
     "byte 8: expected a line break after M, found '~'"},
    {"'!' after M", input("100000 5!\n"),
     "byte 8: expected a line break after M, found '!'"},
    {"a US after M", input("100000 5\x1f\n"),
     "byte 8: expected a line break after M, found the byte 0x1f"},
    {"0x80 after M", input("100000 5\x80\n"),
     "byte 8: expected a line break after M, found the byte 0x80"},
    {"N of 100000:", input("100000: 5\n"),
     "byte 6: expected a space after N, found ':'"},
    {"N of 10000:", input("10000: 5\n"),
     "byte 0: expected N = 100000, found 10000"},
    {"nothing after M", "100000 5",
     "byte 8: expected a line break after M, found the end of the file"},
    {"a wrong byte after M", input("100000 5x\n"),
     "byte 8: expected a line break after M, found 'x'"},
    {"a byte above ASCII after M", input("100000 5\xe9\n"),
     "byte 8: expected a line break after M, found the byte 0xe9"},
    {"DEL after M", input("100000 5\x7f\n"),
     "byte 8: expected a line break after M, found the byte 0x7f"},
    {"an empty file", "", "byte 0: expected N, found the end of the file"},
    {"N of 2000000000", input("2000000000 5\n"),
     "byte 0: expected N = 100000, found 2000000000"},
    {"N of 100001", input("100001 5\n"),
     "byte 0: expected N = 100000, found 100001"},
    {"N of 1000000", input("1000000 5\n"),
     "byte 0: expected N = 100000, found 1000000"},
    {"N of 0100000", input("0100000 5\n"),
     "byte 0: expected N = 100000, found 0100000"},
    {"the last space missing", input("100000 5\n").substr(0, 200008),
     "byte 200008: expected a space after value 100000, found the end of "
     "the file"},
    // The end is where the length says, not where a NUL stands.
    {"a NUL after the last space", input("100000 5\n") + std::string(1, '\0'),
     "byte 200009: expected the end of the file after value 100000, found "
     "a NUL byte"},
    {"a 9 after the last space", input("100000 5\n") + "9",
     "byte 200009: expected the end of the file after value 100000, found "
     "the digit 9"},
    // 2^32 + 7, which is 7 in 32 bits.
    {"M of 4294967303", input("100000 4294967303\n"),
     "byte 7: expected M at most 1000000000, found 4294967303"},
    {"a last value of 4294967303",
     "100000 5\n" + repeat("7 ", 99999) + "4294967303 ",
     "byte 200007: expected value 100000 at most 1000000000, found "
     "4294967303"},
};

// An input file of "7 " values but for value 50001, which is token,
// followed by a space.
std::string middle(const std::string &token)
{
	// The 9 bytes of the header and 50000 values of two bytes put token at 9 + 100000 = 100009.
	// With the 49999 after it the file has its 100000 values, so that token is the only fault. An
	// empty token leaves its space where value 50001 should start.
	return "100000 5\n" + repeat("7 ", 50000) + token + " " +
	       repeat("7 ", 49999);
}

// Faults inside a value far from either end: each byte of a value and the
// byte after it are judged as at the start.  Value 50001 is at byte 100009.
const Row middle_rows[] = {
    {"a colon", middle("1:3"),
     "byte 100010: expected a space after value 50001, found ':'"},
    {"a slash", middle("1/3"),
     "byte 100010: expected a space after value 50001, found '/'"},
    {"a byte above ASCII",
     middle("1\xb5"
	    "3"),
     "byte 100010: expected a space after value 50001, found the byte 0xb5"},
    {"a byte of one hex digit", middle("1\x01"),
     "byte 100010: expected a space after value 50001, found the byte 0x01"},
    {"a tab after seven digits", middle("1234567\t"),
     "byte 100016: expected a space after value 50001, found a tab"},
    {"a tab after eight digits", middle("12345678\t"),
     "byte 100017: expected a space after value 50001, found a tab"},
    {"a line break after nine digits", middle("123456789\n"),
     "byte 100018: expected a space after value 50001, found a line break"},
    {"'x' after ten digits", middle("1000000000x"),
     "byte 100019: expected a space after value 50001, found 'x'"},
    {"a +", middle("+3"), "byte 100009: expected value 50001, found '+'"},
    {"a -", middle("-3"), "byte 100009: expected value 50001, found '-'"},
    {"two spaces", middle(""),
     "byte 100009: expected value 50001, found a space"},
    {"a leading zero in three digits", middle("012"),
     "byte 100009: expected value 50001 without a leading zero, found 012"},
    {"a leading zero in nine digits", middle("012345678"),
     "byte 100009: expected value 50001 without a leading zero, found "
     "012345678"},
    {"a leading zero in ten digits", middle("0123456789"),
     "byte 100009: expected value 50001 without a leading zero, found "
     "0123456789"},
    {"1000000001", middle("1000000001"),
     "byte 100009: expected value 50001 at most 1000000000, found "
     "1000000001"},
    {"9999999999", middle("9999999999"),
     "byte 100009: expected value 50001 at most 1000000000, found "
     "9999999999"},
    // The digits shown stop at the bytes beside them.
    {"1000000001 and a colon", middle("1000000001:"),
     "byte 100009: expected value 50001 at most 1000000000, found "
     "1000000001"},
    {"0 and a colon", middle("09:"),
     "byte 100009: expected value 50001 without a leading zero, found 09"},
    {"0 and a slash", middle("0/"),
     "byte 100010: expected a space after value 50001, found '/'"},
    {"a leading zero before a 9", middle("09"),
     "byte 100009: expected value 50001 without a leading zero, found 09"},
    {"eleven digits", middle("10000000000"),
     "byte 100009: expected value 50001 at most 1000000000, found "
     "10000000000"},
};

// The number must be the whole file: a single space after it is already a fault, at the byte after
// the last digit. The row with a NUL passes its length, 10, so that the NUL at byte 9 is kept.
const Row answer_rows[] = {
    {"0", "0", nullptr},
    {"1000000000", "1000000000", nullptr},
    {"1000000001", "1000000001",
     "byte 0: expected the answer at most 1000000000, found 1000000001"},
    {"an empty file", "",
     "byte 0: expected the answer, found the end of the file"},
    {"01", "01",
     "byte 0: expected the answer without a leading zero, found 01"},
    {"a space after it", "5 ",
     "byte 1: expected the end of the file after the answer, found a space"},
    {"a sign", "-5", "byte 0: expected the answer, found '-'"},
    {"a +", "+5", "byte 0: expected the answer, found '+'"},
    {"a NUL after it", std::string("541559768\0", 10),
     "byte 9: expected the end of the file after the answer, found a NUL "
     "byte"},
    {"4294967303", "4294967303",
     "byte 0: expected the answer at most 1000000000, found 4294967303"},
};

// Runs both tables through parse_input_file. A faulty row must give its message to the letter; a
// valid one is compared with numbers read from the same bytes by std::stoll, independently of the
// parser.
TEST(ParseInputFile, Rows)
{
	// Static, so that a case of 100000 values takes no stack. It is shared by the rows, so its
	// contents mean something only right after a parse that succeeded.
	static InputCase c;
	using Rows = std::span<const Row>;
	// The two tables are arrays of different lengths and so of different types; spans give them
	// one type to loop over, without copying a row.
	for (Rows rows : {Rows(input_rows), Rows(middle_rows)})
		for (const Row &row : rows) {
			// Adds the row's name to each failure reported until this turn of the loop ends.
			SCOPED_TRACE(row.what);
			// Emptied for each row, so that a message left unwritten shows as "" and not as stray
			// bytes. The longest fault in the tables has 86 characters, well within the 160.
			char why[160] = "";
			bool ok =
			    parse_input_file(row.bytes.data(), row.bytes.size(),
					     c, why, sizeof why);
			// Nothing is asked of c after a fault: only the result and the message count.
			if (row.fault != nullptr) {
				EXPECT_FALSE(ok);
				// Compares the characters; EXPECT_EQ would compare two addresses.
				EXPECT_STREQ(why, row.fault);
				continue;
			}
			// Ends the test, later rows included: without a parsed case the comparisons below
			// would read what an earlier row left in c.
			ASSERT_TRUE(ok) << why;
			// In a valid file a carriage return can stand only in the header's line break, so
			// finding one anywhere tells which kind the file uses.
			EXPECT_EQ(c.crlf,
				  row.bytes.find('\r') != std::string::npos);
			// The header's M, and the first and last values.
			size_t space = row.bytes.find(' ');
			// std::stoll stops at the first byte that is no digit, here the CR or LF after M.
			EXPECT_EQ(c.m, std::stoll(row.bytes.substr(space + 1)));
			// The byte after the LF is the first value's under either line break: byte 9 after
			// "100000 5\n", byte 10 with a CR.
			size_t body = row.bytes.find('\n') + 1;
			EXPECT_EQ(c.values[0],
				  std::stoll(row.bytes.substr(body)));
			// The file ends in a space, so the search starts one byte before it to find the space
			// in front of the last value. In a file of 200009 bytes it starts at 200007, finds
			// 200006, and the value is read from 200007.
			EXPECT_EQ(
			    c.values[case_n - 1],
			    std::stoll(row.bytes.substr(
				row.bytes.rfind(' ', row.bytes.size() - 2) +
				1)));
		}
	// The limit must be exact: a header of 19 bytes with CR LF, then 100000 values of ten digits
	// and a space, 19 + 1100000 = 1100019.
	EXPECT_EQ(largest.size(), input_file_max);
	// Every value is M: the answer is M, one value alone.
	char why[160];
	// Parsed again, as the valid rows after the first have replaced its values in c.
	ASSERT_TRUE(parse_input_file(largest.data(), largest.size(), c, why,
				     sizeof why));
	// Two values already sum to 2000000000, above M. The prefix sums climb to 100000 * 1000000000
	// = 10^14, the most that a valid file can reach, which 32 bits could not hold.
	EXPECT_EQ(answer_by_prefix_sums(c.values, case_n, c.m), 1000000000);
}

// Every length of value, amid the file and at its end: each value read is
// the one written.
TEST(ParseInputFile, ReadsEveryValueAsWritten)
{
	// The smallest number of each length from one to ten digits, and the largest as well but for
	// three digits, where 909 has a zero between nines. 1000000000 is the only valid number of ten
	// digits.
	const long long kinds[] = {
	    0,	       1,	  9,	     10,	99,	    100,
	    909,       1000,	  9999,	     10000,	99999,	    100000,
	    999999,    1000000,	  9999999,   10000000,	89999999,   99999999,
	    100000000, 123456789, 987654321, 999999999, 1000000000,
	};
	const size_t count = sizeof kinds / sizeof kinds[0];
	// Static for its size: 100000 values of eight bytes are too many to put on every stack.
	static long long want[case_n];
	std::string bytes = "100000 1000000000\n";
	// The seed is fixed and the standard defines this generator's output, so the file is the same
	// on every host. A remainder picks the kind, as a distribution's results may differ between
	// libraries.
	std::mt19937 pick(25);
	for (long long i = 0; i < case_n; i++) {
		want[i] = kinds[pick() % count];
		// The space follows the last value too, as the format requires.
		bytes += std::to_string(want[i]) + " ";
	}
	static InputCase c;
	char why[160];
	ASSERT_TRUE(
	    parse_input_file(bytes.data(), bytes.size(), c, why, sizeof why))
	    << why;
	// Stops at the first difference, as one misread value could bring thousands more. The message
	// counts from 1, as the parser's own faults do.
	for (long long i = 0; i < case_n; i++)
		ASSERT_EQ(c.values[i], want[i]) << "value " << i + 1;
}

// Does for parse_answer_file what the rows above do for the input parser, but goes on to the next
// row after any failure, since each row starts with a fresh answer and message.
TEST(ParseAnswerFile, Rows)
{
	for (const Row &row : answer_rows) {
		SCOPED_TRACE(row.what);
		char why[160] = "";
		// No valid answer is negative, so a parser that returned true without storing one would be
		// caught by the comparison below.
		long long answer = -1;
		bool ok = parse_answer_file(row.bytes.data(), row.bytes.size(),
					    answer, why, sizeof why);
		if (row.fault != nullptr) {
			EXPECT_FALSE(ok);
			EXPECT_STREQ(why, row.fault);
		} else {
			EXPECT_TRUE(ok) << why;
			// A valid answer file is digits alone, so std::stoll reads all of it.
			EXPECT_EQ(answer, std::stoll(row.bytes));
		}
	}
}

} // namespace
