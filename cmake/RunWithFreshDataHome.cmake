# Runs a command with XDG_DATA_HOME at a new, empty folder (removed afterwards), so that a test
# starts without user preferences and leaves none behind. With STEPS, the command runs once per
# step on the same folder, with the environment variable STEP_VARIABLE set to the step.
#   cmake -DRUNNER=<program> -DARGUMENTS=<argument;...> -DSCRATCH=<parent folder>
#         [-DSTEP_VARIABLE=<name> -DSTEPS=<step;...>] -P RunWithFreshDataHome.cmake
string(RANDOM LENGTH 12 suffix)
set(home ${SCRATCH}/data-home-${suffix})
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
set(ENV{XDG_DATA_HOME} ${home})
# One run without a step variable when no steps are given.
if(NOT STEPS)
  set(STEPS "-")
endif()
set(failed "")
foreach(step IN LISTS STEPS)
  if(NOT step STREQUAL "-")
    set(ENV{${STEP_VARIABLE}} ${step})
  endif()
  execute_process(COMMAND ${RUNNER} ${ARGUMENTS} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(failed "${RUNNER} failed (${status}) at step ${step}")
    break()
  endif()
endforeach()
file(REMOVE_RECURSE ${home})
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
