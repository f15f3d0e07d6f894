#pragma once

#include "case_reader.hpp"

// A number that two valid input files of the same length share where they
// are identical: such a file's bytes follow from M and its values, its
// line break from its length.  Two files that differ share it by rare
// chance only, so that a match is still confirmed byte for byte.
unsigned long long case_fingerprint(const InputCase &c);
