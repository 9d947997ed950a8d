# Plays the web requests level headless against the test HTTP server (run by
# orvik-http-test-server, which names it in ORVIK_TEST_HTTP_URL) and checks what its script
# printed: the waiting fetch's text, a yielded POST resumed in a later frame with the echo, and a
# disposed request's error and disposed exception.
#   orvik-http-test-server cmake -DPLAYER=<orvik-player> -DDATA=<Data folder> -P CheckWebRequestsRun.cmake
execute_process(COMMAND ${PLAYER} --headless --unpaced --fixed-frame-time 0.02 --data ${DATA}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the player failed (${status}):\n${output}")
endif()
foreach(line "1 get Hello, world" "1 posting" "echo posted done True" "error WWW request was cancelled"
             "raised WWW class has already been disposed.")
  string(FIND "${output}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing '${line}':\n${output}")
  endif()
endforeach()
string(REGEX MATCH "([0-9]+) echo posted" echo "${output}")
if(NOT CMAKE_MATCH_1 GREATER 1)
  message(FATAL_ERROR "the yielded request resumed in the frame that started it:\n${output}")
endif()
