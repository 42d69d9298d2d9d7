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

# Precompiled headers are left out under ccache, which runs every compile
# that uses one uncached (unless told otherwise in its own settings): a
# cached build would compile everything every time. Set
# CMAKE_DISABLE_PRECOMPILE_HEADERS to choose either way.
if(NOT DEFINED CMAKE_DISABLE_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

# The standard headers most sources include, directly or through the
# project's own headers. Parsing them took about a third of a sanitized
# library source's compile and more of a test source's at -O0; a target's
# sources read them from one precompiled header instead (about 0.4 s to load
# against 1.5 to 2 s to parse). Loading it costs a source that includes none
# of them that 0.4 s, so only targets of many such sources take it.
set(QV_PRECOMPILED_STD_HEADERS
  <algorithm> <array> <atomic> <cctype> <cerrno> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <span> <sstream>
  <string> <string_view> <thread> <unordered_map> <utility> <vector>)

# qv_precompile_std_headers(TARGET...): in a sanitized build, each target's
# sources start from its own precompiled copy of the standard headers above.
# The optimised build parses them: at -O2, g++ 12 reported false
# -Warray-bounds overflows inside std::string in five library sources
# compiled with the header precompiled.
function(qv_precompile_std_headers)
  if(NOT QV_SANITIZE)
    return()
  endif()
  foreach(target ${ARGN})
    target_precompile_headers(${target} PRIVATE ${QV_PRECOMPILED_STD_HEADERS})
  endforeach()
endfunction()
