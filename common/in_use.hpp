#pragma once

// Windows' C runtime calls a file that another program holds open without
// sharing EACCES, which reads as a permissions problem; the system's own
// code, kept in _doserrno, tells the two apart.

#ifdef _WIN32
#include <stdlib.h>
#endif

// Call before an open whose failure in_use_failure may be asked about.
inline void clear_in_use()
{
#ifdef _WIN32
	_doserrno = 0;
#endif
}

// True where the open that just failed met a file held open without
// sharing, or locked.
inline bool in_use_failure()
{
#ifdef _WIN32
	// ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION
	return _doserrno == 32 || _doserrno == 33;
#else
	return false;
#endif
}

inline constexpr char in_use_reason[] = "in use by another program";
