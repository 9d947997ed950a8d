# Plays the discus whole in the player at 30 frames a second from the scripted input, then starts
# it again on the same data home and stops it mid-spin with a screenshot. The first run must print
# the flow and the athlete's states in order through three attempts (a valid throw, one out of the
# sector, a drop in the last turn) to the event's end; the second must read the saved best mark,
# the points of that mark and each attempt's distance.
# The input is input.txt beside this file (written by "spin-input.py 60 400 740").
#   cmake -DPLAYER=<orvik-player> -DDATA=<Data folder> -DINPUT=<input.txt> -DSCRATCH=<folder>
#         -P CheckDiscusRun.cmake   (under RunWithFreshDataHome.cmake)
string(RANDOM LENGTH 8 suffix)
set(shot ${SCRATCH}/discus-spin-${suffix}.png)
set(common --data ${DATA} --headless --surface 768x1024 --unpaced --fixed-frame-time 0.0333333 --input ${INPUT})
execute_process(COMMAND ${PLAYER} ${common} --frames 1000 OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the player failed (${status}):\n${output}")
endif()

# Each expected line in order, each after the one before.
function(expect_in_order text)
  set(rest "${text}")
  foreach(line IN LISTS ARGN)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing, or out of order: '${line}'\n${text}")
    endif()
    string(LENGTH "${line}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

set(spin "Discus athlete: Spin" "Discus phase: Turn1" "Discus phase: Turn2" "Discus phase: Turn3"
         "Discus phase: Turn4")
set(attempt "Game state: AttemptStart" "Game state: GetReady" "Game state: InAction" "Discus athlete: Ready" ${spin})
expect_in_order("${output}" "Discus saved: Best.Discus = 0.00, HighScore.Discus.Points0 = 0" "Game state: Welcome"
                "Game state: Presentation"
                ${attempt} "Discus phase: ReleaseWindow" "Discus athlete: Release at power"
                "Discus touch: Ended at 512,600" "Discus athlete: Flight" "Discus athlete: Landed at"
                "Discus athlete: ValidThrow" "Game state: AttemptOver" "Discus athlete: AttemptDone"
                ${attempt} "Discus phase: ReleaseWindow" "Discus athlete: Release at power"
                "Discus touch: Ended at 700,450" "Discus athlete: Flight" "Discus athlete: Landed at"
                "Discus athlete: Foul" "Game state: AttemptOver" "Discus athlete: AttemptDone"
                ${attempt} "Discus athlete: Dropped" "Game state: AttemptOver" "Discus athlete: AttemptDone"
                "Game state: EventOver" "Discus points: ")
foreach(unexpected "Exception" "Unable to find style")
  string(FIND "${output}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the run printed '${unexpected}':\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "Discus athlete: Landed at [0-9]+\\.[0-9][0-9]" landings "${output}")
list(LENGTH landings count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two landings, found ${count}:\n${output}")
endif()
list(GET landings 0 valid)
list(GET landings 1 foul)
string(REPLACE "Discus athlete: Landed at " "" valid "${valid}")
string(REPLACE "Discus athlete: Landed at " "" foul "${foul}")
string(REGEX MATCH "Discus points: ([0-9]+)" points "${output}")
set(points ${CMAKE_MATCH_1})
string(REGEX MATCH "^([0-9]+)\\." metres "${valid}")
if(CMAKE_MATCH_1 LESS 30 OR CMAKE_MATCH_1 GREATER 74)
  message(FATAL_ERROR "a throw at two turns a second went ${valid} m, not 30 to 75 m:\n${output}")
endif()

execute_process(COMMAND ${PLAYER} ${common} --frames 110 --screenshot ${shot} OUTPUT_VARIABLE next ERROR_VARIABLE next
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second run failed (${status}):\n${next}")
endif()
expect_in_order("${next}"
                "Discus saved: Best.Discus = ${valid}, HighScore.Discus.Points0 = ${points}, HighScore.Discus.Detail0 = ${valid}|${foul}|0.00|\n"
                "Discus recomputed points: ${points}\n" "Game state: InAction" "Discus athlete: Spin"
                "Discus phase: Turn1")
# The spin seen from above the circle; a person looks at it when the stage changes.
file(READ ${shot} signature LIMIT 8 HEX)
file(REMOVE ${shot})
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "no screenshot of the spin")
endif()
