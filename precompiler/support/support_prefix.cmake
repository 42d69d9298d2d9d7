# Writes one support member or copybook under a routine prefix:
#   cmake -DIN=src -DOUT=dst -DFROM=TQ2NAME -DPREFIX=TQ2|YBR [-DNAME=name] -P support_prefix.cmake
# With NAME, the member's own name FROM becomes NAME (the print buffer members
# 02 to 99 are member 01 under another name). With PREFIX "YBR" every word
# that starts with "TQ2" starts with "YBR" instead, and in a copybook the
# binary items take the usage the generated programs give them under that
# prefix (BINARY for COMP-5).
file(READ ${IN} text)
# A member names itself once, at its PROGRAM-ID: the copy's REPLACING turns
# every occurrence of the name into "name COMMON".
if(IN MATCHES "\\.cob$")
  string(REGEX MATCHALL "${FROM}" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${IN}: the name ${FROM} must appear once (at PROGRAM-ID), not ${count} times")
  endif()
endif()
if(DEFINED NAME AND NOT NAME STREQUAL "")
  string(REPLACE "${FROM}" "${NAME}" text "${text}")
endif()
if(PREFIX STREQUAL "YBR")
  string(REPLACE "TQ2" "YBR" text "${text}")
  if(IN MATCHES "\\.cpy$")
    string(REPLACE "COMP-5" "BINARY" text "${text}")
  endif()
endif()
file(WRITE ${OUT} "${text}")
