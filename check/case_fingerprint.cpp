#include "case_fingerprint.hpp"

unsigned long long case_fingerprint(const InputCase &c)
{
	// Arithmetic modulo 2^64 with an odd multiplier: two inputs that
	// differ in one number never share it.
	const unsigned long long times = 0x100000001b3;
	unsigned long long f = static_cast<unsigned long long>(c.m);
	for (long long v : c.values)
		f = f * times + static_cast<unsigned long long>(v);
	return f;
}
