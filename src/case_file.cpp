#include "case_file.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "decimal.hpp"
#include "in_use.hpp"

static std::FILE *file; // the open case file; null if its open failed
static char file_name[sizeof ".30.out"]; // its name, for the message
static int file_errno;			 // its first error; 0 while none
static bool file_in_use; // its open met a file another program holds

// Numbers are formatted here and reach the stream in blocks: one fwrite
// per block costs far less than one formatted call per number (bench/run.sh
// prints gen against the printf baseline).  With block's size made
// 1 << 14, gen's ratio to the printf baseline grows; a larger block saves
// little more and adds to gen's peak memory.
static char block[1 << 17];
static std::size_t block_len;

// ISO C does not require fopen, fwrite, fflush or fclose to set errno.
static void note_error(int err)
{
	if (file_errno == 0)
		file_errno = err != 0 ? err : EIO;
}

// Hands the block to the stream, or drops it if the file failed.
static void drain()
{
	if (file != nullptr && file_errno == 0) {
		errno = 0;
		if (std::fwrite(block, 1, block_len, file) != block_len)
			note_error(errno);
	}
	block_len = 0;
}

void case_file_open(const char *name)
{
	std::snprintf(file_name, sizeof file_name, "%s", name);
	file_errno = 0;
	errno = 0;
	clear_in_use();
	file = std::fopen(name, "w");
	file_in_use = file == nullptr && in_use_failure();
	if (file == nullptr)
		note_error(errno);
}

void case_file_number(long long v)
{
	if (block_len > sizeof block - decimal_room - 1)
		drain();
	char *end =
	    write_decimal(block + block_len, static_cast<std::uint32_t>(v));
	block_len = static_cast<std::size_t>(end - block);
}

void case_file_char(char c)
{
	block[block_len++] = c;
}

bool case_file_close()
{
	drain();
	if (file != nullptr) {
		// Flushed apart from the close: Wine's C runtime returns
		// success from fclose when its own last flush failed.
		errno = 0;
		if (std::fflush(file) != 0)
			note_error(errno);
		errno = 0;
		if (std::fclose(file) != 0)
			note_error(errno);
		file = nullptr;
	}
	if (file_errno == 0)
		return true;
	// Reported only once the file is closed, so that the message cannot
	// land in it even where standard error was closed and its descriptor
	// reused for the file.
	std::fprintf(stderr, "gen: %s: %s\n", file_name,
		     file_in_use ? in_use_reason : std::strerror(file_errno));
	return false;
}
