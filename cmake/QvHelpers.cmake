# Small build helpers shared by every folder.

# qv_glob_sources(VAR DIR...): the .cpp files of the given folders (not
# recursive), re-globbed when files are added so that new modules need no
# edit of a CMakeLists.txt.
function(qv_glob_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
