# As mingw-w64-x86_64.cmake, but linked against the Universal CRT
# (ucrtbase.dll), the runtime of Visual Studio and of today's MSYS2, instead
# of msvcrt.dll.  Debian's compiler always links -lmsvcrt: a folder searched
# first holds the Universal CRT's import library under that name.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

set(ucrt_as_msvcrt ${CMAKE_BINARY_DIR}/ucrt-as-msvcrt)
if(NOT EXISTS ${ucrt_as_msvcrt}/libmsvcrt.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libucrt.a
    OUTPUT_VARIABLE libucrt OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY ${ucrt_as_msvcrt})
  file(CREATE_LINK ${libucrt} ${ucrt_as_msvcrt}/libmsvcrt.a COPY_ON_ERROR)
endif()

set(CMAKE_C_FLAGS_INIT "-D_UCRT")
set(CMAKE_CXX_FLAGS_INIT "-D_UCRT")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -L${ucrt_as_msvcrt}")
