# Plays the staged game's tour level (tests/content/scenes/Tour.json) headless at 480 x 320 and
# checks its report: every level ok. The captures stay under CAPTURES (the run's data home) for a
# person to look at.
#   cmake -DPLAYER=<orvik-player> -DDATA=<Data folder> -DCAPTURES=<folder> -P CheckTour.cmake
file(REMOVE_RECURSE ${CAPTURES})
# The documents folder (beside the preferences) takes the captures; the player makes it only with
# the preferences, after the first capture.
file(MAKE_DIRECTORY ${CAPTURES}/orvik/orvik-player)
set(ENV{XDG_DATA_HOME} ${CAPTURES})
execute_process(COMMAND ${PLAYER} --headless --data ${DATA} --surface 480x320 --unpaced --fixed-frame-time 0.0333333
                        --frames 600
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the player failed (${status}):\n${output}")
endif()
string(REGEX MATCHALL "Tour [A-Za-z]+: [^\n]*" lines "${output}")
string(REPLACE ";" "\n" report "${lines}")
if(NOT output MATCHES "Tour: 12 levels, 0 failures")
  message(FATAL_ERROR "the tour failed:\n${report}\n\nfull output:\n${output}")
endif()
message(STATUS "${report}")
