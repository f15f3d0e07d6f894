#include "decimal.hpp"

char decimal_quads[40000];

static const bool decimal_quads_filled = [] {
	for (int i = 0; i < 10000; i++)
		for (int d = 0, x = i; d < 4; d++, x /= 10)
			decimal_quads[4 * i + 3 - d] =
			    static_cast<char>('0' + x % 10);
	return true;
}();
