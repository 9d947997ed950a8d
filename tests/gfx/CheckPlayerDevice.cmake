# Runs the player headless for ten frames and checks that it made the ES 2.0 device and exited 0.
execute_process(COMMAND ${PLAYER} --headless --frames 10 --data ${DATA_DIR}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 100)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orvik-player exited with ${status}:\n${output}\n${errors}")
endif()
string(FIND "${output}" "Creating OpenGLES2.0 graphics device\n" found)
if(found EQUAL -1)
  message(FATAL_ERROR "no device line in the player's output:\n${output}")
endif()
