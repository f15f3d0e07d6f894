// A case written for a fixed seed, against the problem's own recipe for
// that seed.
#include <gtest/gtest.h>

#include "harness.hpp"
#include "value_source.hpp"
#include "write_case.hpp"

namespace
{

unsigned fixed_seed;

void seed_fixed()
{
	seed_draws(fixed_seed);
}

// The seeds that tell glibc's sequence apart where few clock seconds do.
TEST(WriteCase, WritesTheRecipesBytesForItsSeed)
{
	struct {
		int k;
		unsigned seed;
		const char *what;
	} rows[] = {
	    {21, 1000, "an ordinary seed"},
	    // Its answer, 559645668, is a run that ends at the last value.
	    {27, 1797736535, "the last value in the answer"},
	    // Its draw 88143 is 2^31 - 1, the largest that random() gives.
	    {30, 1797782232, "a draw of RAND_MAX"},
	};
	Scratch scratch;
	InFolder here(scratch.dir());
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		fixed_seed = row.seed;
		EXPECT_TRUE(write_case(row.k, seed_fixed));
		for (const char *ext : {"in", "out"})
			expect_file_pinned(scratch.dir(), case_file(row.k, ext),
					   row.seed);
	}
	int files = 0;
	for (auto &entry : fs::directory_iterator(scratch.dir()))
		files += entry.is_regular_file();
	EXPECT_EQ(files, 6);
}

} // namespace
