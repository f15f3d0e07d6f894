#pragma once

#include <cstdint>

// The most bytes that write_decimal stores at p: the ten digits of the
// longest number.  It stores as many bytes as the number has digits, but
// four for a number of one to three digits.
inline constexpr int decimal_room = 10;

// Writes v at p in plain decimal, as printf's "%u" does, and returns the
// end.  A number of fewer than four digits still gets four bytes stored
// at p.
char *write_decimal(char *p, std::uint32_t v);
