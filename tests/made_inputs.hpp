#pragma once

// Input files and folders made by hand: the largest valid input file, a
// case of chosen values, and the longest folder path.

#include <string>
#include <vector>

#include "scratch.hpp"

// The largest valid input file with the line break brk: M and every
// value 1000000000.  With values below 100000, the file cut after them.
std::string largest_input(const std::string &brk = "\r\n", int values = 100000);

// A case made by hand: M, the values first, then rest up to 100000
// values, and its answer.
struct MadeCase {
	long long m;
	std::vector<long long> first;
	long long answer;
	long long rest = 7;
	bool crlf = crlf_host;
};

// The input file of c.
std::string made_input(const MadeCase &c);

// Writes c as case k of dir.
void write_made(const fs::path &dir, int k, const MadeCase &c);

#ifndef _WIN32
// The longest folder path that Linux opens, 4095 bytes: names of 200 of
// part, each short enough for a file name, then end up to the length.
std::string longest_folder(char part, char end);

// Makes folder in dir, a path that Linux opens from dir though perhaps
// not from the root, and copies the case files of from into it.
void copy_to_long_folder(const fs::path &dir, const std::string &folder,
			 const fs::path &from);
#endif
