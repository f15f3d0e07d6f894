#pragma once

// What the tests of gen-check share: a run of it in a folder, and the
// success line that a valid folder gets.

#include <string>

#include "harness.hpp"

// "CR LF" or "LF", as the success line names the host's line break.
extern const std::string crlf_words;

RunResult run_check(const fs::path &dir, const std::string &args = "");

// How long a run the answers of the folder dir need, as the success line
// ends, by brute force over its distinct input files.
std::string run_words(const fs::path &dir);

// gen-check finds the folder dir valid and says what follows "line breaks",
// then how long a run its answers need: runs where it is known, else as
// the brute force finds.
void expect_valid(const fs::path &dir, const std::string &said,
		  const std::string &runs = "");
