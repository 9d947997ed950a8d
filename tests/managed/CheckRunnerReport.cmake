# Runs orvik-managed-tests on the runner fixture and checks its report exactly: two failure lines
# with the failing assertion's and the broken set-up's positions, "1 passed, 2 failed", and a
# non-zero exit; its report on the framework's conventions; then that an assembly without tests and
# a file that is no assembly fail the run, and that a folder is refused as a bad argument.
#   cmake -DRUNNER=... -DFIXTURE=... -DFIXTURE_SOURCE=... -DCONVENTIONS=... -DWITHOUT_TESTS=...
#         -DNOT_AN_ASSEMBLY=... -P
function(line_of source marker out)
  file(STRINGS ${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(FIND "${line}" "${marker}" found)
    if(NOT found EQUAL -1)
      set(${out} ${number} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "marker '${marker}' not in ${source}")
endfunction()

line_of(${FIXTURE_SOURCE} "// failing assertion" assertion_line)
line_of(${FIXTURE_SOURCE} "// throwing set-up" setup_line)
get_filename_component(conventions_source ${FIXTURE_SOURCE} DIRECTORY)
set(conventions_source ${conventions_source}/ConventionsFixture.cs)
line_of(${conventions_source} "// derived type" derived_line)

execute_process(COMMAND ${RUNNER} ${FIXTURE} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message(STATUS "runner output:\n${output}${errors}")
if(status EQUAL 0)
  message(FATAL_ERROR "a run with failures must exit non-zero")
endif()

string(REGEX MATCHALL "FAIL [^\n]*" failures "${output}")
list(LENGTH failures failure_count)
if(NOT failure_count EQUAL 2)
  message(FATAL_ERROR "expected two failure lines, got ${failure_count}")
endif()
list(GET failures 0 first)
list(GET failures 1 second)
set(expected_first "FAIL RunnerFixture.Assertions.FailsAnAssertion: AssertionException: Expected: 3 But was: 2 (at ${FIXTURE_SOURCE}:${assertion_line})")
set(expected_second "FAIL RunnerFixture.BrokenSetUp.NeverReached: SetUp: InvalidOperationException: set-up broke (at ${FIXTURE_SOURCE}:${setup_line})")
foreach(which first second)
  if(NOT ${which} STREQUAL expected_${which})
    message(FATAL_ERROR "got '${${which}}', expected '${expected_${which}}'")
  endif()
endforeach()
if(NOT output MATCHES "\n1 passed, 2 failed\n$")
  message(FATAL_ERROR "the report must end in '1 passed, 2 failed'")
endif()

execute_process(COMMAND ${RUNNER} ${CONVENTIONS} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message(STATUS "runner output for the conventions:\n${output}${errors}")
string(REGEX MATCHALL "(FAIL|IGNORED) [^\n]*" reported "${output}")
set(expected_reported
    "FAIL RunnerConventions.Conventions.FailsWhenNothingIsThrown: System.ArgumentException was expected but nothing was thrown"
    "FAIL RunnerConventions.Conventions.FailsOnADerivedType: System.ArgumentException was expected, but got: ArgumentNullException: Value cannot be null. Parameter name: name (at ${conventions_source}:${derived_line})"
    "FAIL RunnerConventions.Conventions.FailsOnAnotherMessage: System.ArgumentException was thrown with the message \"other\", expected \"exact\""
    "IGNORED RunnerConventions.Conventions.IgnoredTest: not ready"
    "IGNORED RunnerConventions.IgnoredFixture.NeverRun: whole fixture")
list(SORT reported)
list(SORT expected_reported)
if(NOT reported STREQUAL expected_reported)
  message(FATAL_ERROR "conventions: got\n${reported}\nexpected\n${expected_reported}")
endif()
if(NOT output MATCHES "\n7 passed, 3 failed\n$" OR status EQUAL 0)
  message(FATAL_ERROR "conventions: the report must end in '7 passed, 3 failed' with a non-zero exit")
endif()

foreach(bad ${WITHOUT_TESTS} ${NOT_AN_ASSEMBLY})
  execute_process(COMMAND ${RUNNER} ${bad} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  message(STATUS "runner output for ${bad}:\n${output}${errors}")
  if(status EQUAL 0)
    message(FATAL_ERROR "running ${bad} must exit non-zero")
  endif()
  if(NOT output MATCHES "orvik-managed-tests: [^\n]*(has no tests|is not an assembly)")
    message(FATAL_ERROR "no reason given for ${bad}")
  endif()
  if(NOT output MATCHES "\n0 passed, 0 failed\n$")
    message(FATAL_ERROR "the report must end in '0 passed, 0 failed'")
  endif()
endforeach()

# A folder where an assembly belongs is a bad argument: one line and status 2, nothing run.
get_filename_component(fixture_folder ${FIXTURE} DIRECTORY)
execute_process(COMMAND ${RUNNER} ${fixture_folder} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message(STATUS "runner output for a folder:\n${output}${errors}")
if(NOT status EQUAL 2)
  message(FATAL_ERROR "running a folder must exit with status 2, got ${status}")
endif()
if(NOT errors STREQUAL "orvik-managed-tests: ${fixture_folder} is a folder, not an assembly file\n")
  message(FATAL_ERROR "a folder must be named in one line, got '${errors}'")
endif()
