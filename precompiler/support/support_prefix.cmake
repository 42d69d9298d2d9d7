# Writes one support member or copybook under its names and routine prefixes:
#   cmake -DIN=src -DFROM=TQ2NAME "-DOUTPUTS=dir/out=NAME=PREFIX;..." -P support_prefix.cmake
# Each output is IN with its own name FROM turned into NAME (the print buffer
# members 02 to 99 are member 01 under another name) and, with PREFIX "YBR",
# every word that starts with "TQ2" starting with "YBR" instead; in a copybook
# the binary items then take the usage the generated programs give them under
# that prefix (BINARY for COMP-5). One run writes every output of a source: a
# process per output made the build start hundreds of them. An output whose
# text is already there is left untouched, so nothing made from it is made
# again.
file(READ ${IN} source_text)
# A member names itself once, at its PROGRAM-ID: the copy's REPLACING turns
# every occurrence of the name into "name COMMON".
if(IN MATCHES "\\.cob$")
  string(REGEX MATCHALL "${FROM}" found "${source_text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${IN}: the name ${FROM} must appear once (at PROGRAM-ID), not ${count} times")
  endif()
endif()
foreach(output ${OUTPUTS})
  string(REPLACE "=" ";" fields "${output}")
  list(GET fields 0 out)
  list(GET fields 1 name)
  list(GET fields 2 prefix)
  string(REPLACE "${FROM}" "${name}" text "${source_text}")
  if(prefix STREQUAL "YBR")
    string(REPLACE "TQ2" "YBR" text "${text}")
    if(IN MATCHES "\\.cpy$")
      string(REPLACE "COMP-5" "BINARY" text "${text}")
    endif()
  endif()
  if(EXISTS ${out})
    file(READ ${out} old_text)
    if(old_text STREQUAL text)
      continue()
    endif()
  endif()
  file(WRITE ${out} "${text}")
endforeach()
