# Runs a command with XDG_DATA_HOME at a new, empty folder (removed afterwards), so that a test
# starts without user preferences and leaves none behind.
#   cmake -DRUNNER=<program> -DARGUMENTS=<argument;...> -DSCRATCH=<parent folder>
#         -P RunWithFreshDataHome.cmake
string(RANDOM LENGTH 12 suffix)
set(home ${SCRATCH}/data-home-${suffix})
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
set(ENV{XDG_DATA_HOME} ${home})
execute_process(COMMAND ${RUNNER} ${ARGUMENTS} RESULT_VARIABLE status)
file(REMOVE_RECURSE ${home})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RUNNER} failed: ${status}")
endif()
