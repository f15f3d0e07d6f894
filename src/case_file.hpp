#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal.hpp"

// Each case file is written through a stream of its own: opened, filled in
// large blocks, then flushed and closed, with every step checked.  A file
// that fails is named once on standard error, after it is closed, and the
// run goes on with the next one.  One file is open at a time.

// Creates or truncates name, in text mode.  A failure is kept for
// case_file_close to report; the writes until then are dropped.
void case_file_open(const char *name);

namespace case_file_detail
{
// Numbers are formatted here and reach the stream in blocks: one fwrite
// per block costs far less than one formatted call per number.  128 KiB
// measured best: smaller means more write calls, larger only costs memory.
extern char block[1 << 17];
extern std::size_t block_len;
// Hands the block to the stream, or drops it if the file failed.
void drain();
} // namespace case_file_detail

// Writes v, which is in 0..1000000000 as every number of gen's is, as
// printf's "%lld" does, and leaves room for one character after it.
// Inline, like the one below: a run takes 6% less CPU time than with them
// called.
inline void case_file_number(long long v)
{
	using namespace case_file_detail;
	if (block_len > sizeof block - decimal_room - 1)
		drain();
	char *end =
	    write_decimal(block + block_len, static_cast<std::uint32_t>(v));
	block_len = static_cast<std::size_t>(end - block);
}

// Writes c right after a number, in the room that it left.
inline void case_file_char(char c)
{
	case_file_detail::block[case_file_detail::block_len++] = c;
}

// Hands the rest to the stream, flushes and closes it.  If its open, a
// write, the flush or the close failed, names the file on standard error
// and returns false.
bool case_file_close();
