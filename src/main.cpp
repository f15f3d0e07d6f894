// gen: writes test cases 21 to 30 of the bounded window sum problem into the
// current folder.  Case k gets ".k.in" (a line "N M", then N values each
// followed by a space) and ".k.out" (the largest sum of consecutive values
// that does not exceed M).
//
// usage: gen          arguments are ignored
//
// Exit status 0; 1 if a file could not be written, after a message on
// standard error.  The other cases are still written.

#include <csignal>

#include "value_source.hpp"
#include "write_case.hpp"

int main()
{
	int rval = 0;

	// A write past a size limit or into a pipe nobody reads must fail
	// and be reported, not end the run unannounced.
#ifdef SIGPIPE
	std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
	std::signal(SIGXFSZ, SIG_IGN);
#endif
	for (int k = 21; k <= 30; k++)
		if (!write_case(k, seed_from_clock))
			rval = 1;
	return rval;
}
