#pragma once

#include <cstddef>
#include <cstdint>

// What gen writes for one case, and what a reader must find there.
inline constexpr long long case_n = 100000;
inline constexpr long long case_value_max = 1000000000;

// The longest an input file can be: "100000 1000000000", CR LF, then
// case_n values of ten digits, each with its space.
inline constexpr std::size_t input_file_max = 19 + case_n * 11;

// A valid input file's numbers: 32 bits hold every value.
struct InputCase {
	long long m;
	std::uint32_t values[case_n];
	bool crlf; // its line break is CR LF, not LF
};

// Room for the longest fault that the parsers put into why, and its NUL.
inline constexpr std::size_t fault_room =
    sizeof "byte 1234567: expected the end of the file after value 100000, "
	   "found a carriage return";

// Parses the bytes of an input file, held in memory, as gen writes them:
// "100000 M", a line break (LF or CR LF), then case_n values, each followed by
// one space, and nothing after the last space; every number plain decimal in
// 0..case_value_max.  Fills c and returns true; or puts the first fault,
// as "byte 7: expected ..., found ...", into why and returns false.
// bytes[len] must be a NUL, as std::string keeps one: it ends every scan
// in place of a check of the length at each byte.
bool parse_input_file(const char *bytes, std::size_t len, InputCase &c,
		      char *why, std::size_t why_size);

// Parses the bytes of an answer file: one plain decimal number in
// 0..case_value_max and nothing else.  As parse_input_file
// otherwise.
bool parse_answer_file(const char *bytes, std::size_t len, long long &answer,
		       char *why, std::size_t why_size);
