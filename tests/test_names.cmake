# Checks the ctest list of this build: every test name is stable from build to
# build (no parameter bytes, pointers or sanitizer fill printed into it) and
# helpers that tests start as second processes are not listed as tests.
# Run as: cmake -DCTEST=<ctest> -DBUILD_DIR=<build dir> -P test_names.cmake
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "Test +#[0-9]+: " AND
     (line MATCHES "GetParam\\(\\)" OR line MATCHES "-byte object" OR line MATCHES "ChildProcess\\."))
    string(APPEND bad "\n  ${line}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "test names that change from build to build, or helpers listed as tests:${bad}\n"
          "Give gtest_discover_tests NO_PRETTY_VALUES (parameterised cases keep the names their name generator "
          "gives), and keep helpers out with TEST_FILTER.")
endif()
