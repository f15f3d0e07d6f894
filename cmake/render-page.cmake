# Renders the manual page PAGE into OUT as Windows shows plain text:
# mandoc's ASCII output without the overstrikes that make bold and
# underline on a terminal, with CR LF line breaks.  MANDOC names mandoc.
execute_process(COMMAND ${MANDOC} -T ascii -O width=78 ${PAGE}
  OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mandoc ${PAGE}: ${status}")
endif()
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
