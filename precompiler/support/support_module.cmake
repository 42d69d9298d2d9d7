# Makes one callable support routine: MODULE (a .so) from MEMBER with cobc,
# or, when REUSE names the tq2support folder of another build that made the
# same module from the same member text and copybooks, a copy of that
# module (cobc's output is the same, and it is never instrumented).
# Run as: cmake -DCOBC=<cobc> -DMEMBER=<member.cob> -DMODULE=<out.so>
#               -DCOPY_DIR=<tq2support> [-DREUSE=<tq2support>] -P support_module.cmake
get_filename_component(module_name ${MODULE} NAME)
get_filename_component(member_name ${MEMBER} NAME)
get_filename_component(library_name ${MEMBER} DIRECTORY)
get_filename_component(library_name ${library_name} NAME)

function(same_text a b out)
  set(${out} FALSE PARENT_SCOPE)
  if(EXISTS ${b})
    file(SHA256 ${a} hash_a)
    file(SHA256 ${b} hash_b)
    if(hash_a STREQUAL hash_b)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

set(reuse FALSE)
set(other_module ${REUSE}/modules/${module_name})
set(other_member ${REUSE}/${library_name}/${member_name})
if(REUSE AND EXISTS ${other_module} AND EXISTS ${other_member} AND ${other_module} IS_NEWER_THAN ${other_member})
  same_text(${MEMBER} ${other_member} reuse)
  file(GLOB copybooks ${COPY_DIR}/*.cpy)
  foreach(copybook ${copybooks})
    get_filename_component(copybook_name ${copybook} NAME)
    if(reuse)
      same_text(${copybook} ${REUSE}/${copybook_name} reuse)
    endif()
  endforeach()
endif()

get_filename_component(module_dir ${MODULE} DIRECTORY)
file(MAKE_DIRECTORY ${module_dir})
if(reuse)
  file(COPY_FILE ${other_module} ${MODULE})
else()
  execute_process(COMMAND ${COBC} -m -O2 -fnotrunc -Wall -Werror -I ${COPY_DIR} -o ${MODULE} ${MEMBER}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
