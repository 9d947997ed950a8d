# Plays a spin throw whole in the player at 30 frames a second from the scripted input, then
# starts it again on the same data home and stops it mid-attempt with a screenshot. The first run
# must print the flow and the athlete's states in order through three attempts (a valid throw, one
# out of the sector, a lift in the last turn that drops) to the event's end; the second must read
# the saved best mark, the points of that mark and each attempt's distance. The discipline's probe
# (tests/content/discus or shotput) prints its lines after LABEL; the input is the input.txt
# beside it (written by "spin-input.py <discus|shot> 60 400 740").
#   cmake -DPLAYER=<orvik-player> -DDATA=<Data folder> -DINPUT=<input.txt> -DSCRATCH=<folder>
#         -DEVENT=<Discus|Shotput> -P CheckThrowRun.cmake   (under RunWithFreshDataHome.cmake)
if(EVENT STREQUAL "Discus")
  set(LABEL "Discus")
  set(frames 1000)
  set(shotFrame 110)
  set(lowest 30)
  set(highest 74)
  set(drop "${LABEL} athlete: Dropped")
else()
  set(LABEL "Shot put")
  set(frames 1100)
  set(shotFrame 110)
  set(lowest 10)
  set(highest 24)
  # The turn creeps on through the window after the lift, then drops.
  set(drop "${LABEL} phase: ReleaseWindow" "${LABEL} phase: Completed" "${LABEL} athlete: Dropped")
endif()
string(RANDOM LENGTH 8 suffix)
set(shot ${SCRATCH}/throw-${suffix}.png)
set(common --data ${DATA} --headless --surface 768x1024 --unpaced --fixed-frame-time 0.0333333 --input ${INPUT})
execute_process(COMMAND ${PLAYER} ${common} --frames ${frames} OUTPUT_VARIABLE output ERROR_VARIABLE output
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

set(spin "${LABEL} athlete: Spin" "${LABEL} phase: Turn1" "${LABEL} phase: Turn2" "${LABEL} phase: Turn3"
         "${LABEL} phase: Turn4")
set(attempt "Game state: AttemptStart" "Game state: GetReady" "Game state: InAction" "${LABEL} athlete: Ready" ${spin})
expect_in_order("${output}" "${LABEL} saved: Best.${EVENT} = 0.00, HighScore.${EVENT}.Points0 = 0" "Game state: Welcome"
                "Game state: Presentation"
                ${attempt} "${LABEL} phase: ReleaseWindow" "${LABEL} athlete: Release at power"
                "${LABEL} touch: Ended at 512,600" "${LABEL} athlete: Flight" "${LABEL} athlete: Landed at"
                "${LABEL} athlete: ValidThrow" "Game state: AttemptOver" "${LABEL} athlete: AttemptDone"
                ${attempt} "${LABEL} phase: ReleaseWindow" "${LABEL} athlete: Release at power"
                "${LABEL} touch: Ended at 700,450" "${LABEL} athlete: Flight" "${LABEL} athlete: Landed at"
                "${LABEL} athlete: Foul" "Game state: AttemptOver" "${LABEL} athlete: AttemptDone"
                ${attempt} ${drop} "Game state: AttemptOver" "${LABEL} athlete: AttemptDone"
                "Game state: EventOver" "${LABEL} points: ")
foreach(unexpected "Exception" "Unable to find style")
  string(FIND "${output}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the run printed '${unexpected}':\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "${LABEL} athlete: Landed at [0-9]+\\.[0-9][0-9]" landings "${output}")
list(LENGTH landings count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two landings, found ${count}:\n${output}")
endif()
list(GET landings 0 valid)
list(GET landings 1 foul)
string(REPLACE "${LABEL} athlete: Landed at " "" valid "${valid}")
string(REPLACE "${LABEL} athlete: Landed at " "" foul "${foul}")
string(REGEX MATCH "${LABEL} points: ([0-9]+)" points "${output}")
set(points ${CMAKE_MATCH_1})
string(REGEX MATCH "^([0-9]+)\\." metres "${valid}")
if(CMAKE_MATCH_1 LESS lowest OR CMAKE_MATCH_1 GREATER highest)
  message(FATAL_ERROR "a throw at two turns a second went ${valid} m, not ${lowest} to ${highest} m:\n${output}")
endif()

execute_process(COMMAND ${PLAYER} ${common} --frames ${shotFrame} --screenshot ${shot} OUTPUT_VARIABLE next ERROR_VARIABLE next
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second run failed (${status}):\n${next}")
endif()
expect_in_order("${next}"
                "${LABEL} saved: Best.${EVENT} = ${valid}, HighScore.${EVENT}.Points0 = ${points}, HighScore.${EVENT}.Detail0 = ${valid}|${foul}|0.00|\n"
                "${LABEL} recomputed points: ${points}\n" "Game state: InAction" "${LABEL} athlete: Spin"
                "${LABEL} phase: Turn1")
# The attempt seen from the event camera; a person looks at it when the stage changes.
file(READ ${shot} signature LIMIT 8 HEX)
file(REMOVE ${shot})
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "no screenshot of the attempt")
endif()
