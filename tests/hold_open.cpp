// hold_open: holds a file open without sharing, as an editor or a virus
// scanner may, so that every other open of it fails; or, with "shared",
// open for reading and writing, sharing both, as a program that writes it
// while others read; or holds a folder open for adding files, sharing it
// every way, as a program that writes into it may.  Windows only.
//
// usage: hold_open FILE [shared]
//
// Opens FILE, creating it where it is missing, then creates FILE.held and
// waits until FILE.release exists, for a minute at most.  Status 0; 1 if
// FILE could not be opened.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
	if (argc != 2 && (argc != 3 || std::strcmp(argv[2], "shared") != 0)) {
		std::fputs("usage: hold_open FILE [shared]\n", stderr);
		return 2;
	}
	DWORD sharing = argc == 3 ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
	DWORD attributes = GetFileAttributesA(argv[1]);
	bool folder = attributes != INVALID_FILE_ATTRIBUTES &&
		      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
	HANDLE h =
	    folder ? CreateFileA(argv[1], FILE_LIST_DIRECTORY | FILE_ADD_FILE,
				 FILE_SHARE_READ | FILE_SHARE_WRITE |
				     FILE_SHARE_DELETE,
				 nullptr, OPEN_EXISTING,
				 FILE_FLAG_BACKUP_SEMANTICS, nullptr)
		   : CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, sharing,
				 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
				 nullptr);
	if (h == INVALID_HANDLE_VALUE) {
		std::fprintf(stderr, "hold_open: %s: error %lu\n", argv[1],
			     GetLastError());
		return 1;
	}
	std::string held = std::string(argv[1]) + ".held";
	std::string release = std::string(argv[1]) + ".release";
	if (std::FILE *f = std::fopen(held.c_str(), "w"))
		std::fclose(f);
	for (int i = 0; i < 6000; i++) {
		if (GetFileAttributesA(release.c_str()) !=
		    INVALID_FILE_ATTRIBUTES)
			break;
		Sleep(10);
	}
	CloseHandle(h);
	return 0;
}
