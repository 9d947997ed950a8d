# Plays the game core's scene level headless at 30 frames a second and checks what the flow
# printed: Welcome on the first frame, Presentation after one fixed step, settling over 15 frames
# later (half a second), and the event saved when the player quits.
#   cmake -DPLAYER=<orvik-player> -DDATA=<Data folder> -P CheckPlayerRun.cmake
execute_process(COMMAND ${PLAYER} --headless --frames 30 --fixed-frame-time 0.0333333 --data ${DATA}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the player failed (${status}):\n${output}")
endif()
string(REGEX MATCH "Entered Welcome at frame ([0-9]+)" welcome "${output}")
set(welcomeFrame ${CMAKE_MATCH_1})
string(REGEX MATCH "Entered Presentation at frame ([0-9]+)" presentation "${output}")
set(presentationFrame ${CMAKE_MATCH_1})
string(REGEX MATCH "Settled at frame ([0-9]+)" settled "${output}")
set(settledFrame ${CMAKE_MATCH_1})
if(NOT welcome OR NOT presentation OR NOT settled)
  message(FATAL_ERROR "missing state changes or settling:\n${output}")
endif()
math(EXPR afterWelcome "${presentationFrame} - ${welcomeFrame}")
math(EXPR settling "${settledFrame} - ${welcomeFrame}")
if(afterWelcome GREATER 1 OR settling LESS 15 OR settling GREATER 16)
  message(FATAL_ERROR "Welcome at ${welcomeFrame}, Presentation at ${presentationFrame}, settled at ${settledFrame}:\n${output}")
endif()
# With the engine's level loads the menu load goes to the engine, which logs that this data build
# has no Menu level; without them the game logs that it cannot load the scene.
if(NOT output MATCHES "cannot load scene Menu" AND NOT output MATCHES "Level 'Menu' \\(-1\\) couldn't be loaded")
  message(FATAL_ERROR "quitting did not save the event and leave for the menu:\n${output}")
endif()
