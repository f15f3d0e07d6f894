#pragma once

// Scratch folders and files: each test's own folder, removed however the
// test ends, and the bytes of a file.

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The C library's text mode writes CR LF for a line break here.
#ifdef _WIN32
inline constexpr bool crlf_host = true;
#else
inline constexpr bool crlf_host = false;
#endif

// That line break, in case files and messages alike.  Defined in another
// file: a constant elsewhere that needs it at start-up takes crlf_host.
extern const std::string line_break;

std::string slurp(const fs::path &p);
void write_file(const fs::path &p, const std::string &bytes);

// p in UTF-8, whatever the host's code page.
std::string utf8(const fs::path &p);

// The current folder is dir while this lives: declared after the scratch
// folder that holds dir, so that the test leaves dir before its removal,
// however the test ends.
struct InFolder {
	fs::path was = fs::current_path();
	explicit InFolder(const fs::path &dir)
	{
		fs::current_path(dir);
	}
	~InFolder()
	{
		fs::current_path(was);
	}
};

// A new empty folder for gen to run in, inside a scratch folder that also
// takes its console output; all removed when the test is done.
struct Scratch {
	fs::path root;
	Scratch();
	~Scratch();
	fs::path dir() const;
	void renew() const; // empties the run folder for another try
};
