# As mingw-w64-x86_64.cmake, but linked against the Universal CRT
# (ucrtbase.dll), the runtime of Visual Studio and of today's MSYS2, instead
# of msvcrt.dll.  Debian's compiler links msvcrt.dll by default: its specs
# are copied with the library swapped.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

set(ucrt_specs ${CMAKE_BINARY_DIR}/ucrt.specs)
if(NOT EXISTS ${ucrt_specs})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpspecs
    OUTPUT_VARIABLE specs COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "-lmsvcrt" "-lucrt" specs "${specs}")
  file(WRITE ${ucrt_specs} "${specs}")
endif()

set(CMAKE_C_FLAGS_INIT "-D_UCRT")
set(CMAKE_CXX_FLAGS_INIT "-D_UCRT")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -specs=${ucrt_specs}")
