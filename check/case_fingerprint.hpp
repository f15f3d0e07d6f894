#pragma once

#include "case_reader.hpp"

// A number that two valid input files share where they are identical: a
// valid file's bytes follow from its line break, M and values alone.  Two
// files that differ share it by rare chance only, so that a match is still
// confirmed byte for byte.
unsigned long long case_fingerprint(const InputCase &c);
