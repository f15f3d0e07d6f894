/*
 * Builds input text and folder paths of a chosen shape, and writes them to disk. write_made stores
 * the caller's answer as given, without checking it against the values.
 */
#include "made_inputs.hpp"

#include <algorithm>

#include "gen_bytes.hpp"

std::string largest_input(const std::string &brk, int values)
{
	std::string in = "100000 1000000000" + brk;
	for (int i = 0; i < values; i++)
		in += "1000000000 ";
	return in;
}

std::string made_input(const MadeCase &c)
{
	std::string in =
	    "100000 " + std::to_string(c.m) + (c.crlf ? "\r\n" : "\n");
	for (long long v : c.first)
		in += std::to_string(v) + " ";
	for (size_t i = c.first.size(); i < 100000; i++)
		in += std::to_string(c.rest) + " ";
	return in;
}

void write_made(const fs::path &dir, int k, const MadeCase &c)
{
	write_file(dir / case_file(k, "in"), made_input(c));
	write_file(dir / case_file(k, "out"), std::to_string(c.answer));
}

#ifndef _WIN32
std::string longest_folder(char part, char end)
{
	std::string folder;
	// Each turn adds 201 bytes, so the loop stops after 20 turns at 4020, and 75 of end fill the
	// path up to 4095.
	while (folder.size() + 201 < 4095)
		folder += std::string(200, part) + "/";
	return folder + std::string(4095 - folder.size(), end);
}

void copy_to_long_folder(const fs::path &dir, const std::string &folder,
			 const fs::path &from)
{
	// One name at a time: a longer path than Linux opens is never made.
	InFolder in_folder(dir);
	for (size_t at = 0; at < folder.size();) {
		size_t end = std::min(folder.find('/', at), folder.size());
		fs::path part = folder.substr(at, end - at);
		fs::create_directories(part);
		fs::current_path(part);
		at = end + 1;
	}
	// By now the current folder is the innermost one, so the target is a bare name and from must
	// be absolute.
	for (auto &name : twenty_names())
		fs::copy_file(from / name, name,
			      fs::copy_options::overwrite_existing);
}

#endif
