# A Data folder built from test or benchmark content with the game's built-in resources (shaders,
# the font) beside it. The data build reads only below its content folder, so the content folders
# (later ones over earlier ones) and content/resources are first staged side by side.
#   orvik_data_with_builtin_resources(TARGET target OUTPUT data-folder STAGING staging-folder
#                                     CONTENT folder... COMMENT text [ENVIRONMENT VAR=value...]
#                                     [ARGUMENTS tool-argument...] [DEPENDS file...] [ALL])
# Reads the engine assembly from the OrvikEngine target; TARGET builds OUTPUT/mainData. ARGUMENTS go
# to the tool before the assemblies (the game's "--script" files), DEPENDS are files they read.
# The commands that make the Data folder OUTPUT: the given data-build COMMAND, or, when
# ORVIK_DATA_FROM names a build tree of the same sources, a copy of that tree's folder at the same
# place (a sanitized build takes the optimised build's folders: the same tool would make the same
# bytes again). Sets commands_var to the commands and depends_var to the files they read.
function(orvik_data_build_commands commands_var depends_var output)
  if(ORVIK_DATA_FROM)
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${output})
    set(from ${ORVIK_DATA_FROM}/${relative})
    set(${commands_var} COMMAND ${CMAKE_COMMAND} -E remove_directory ${output}
                        COMMAND ${CMAKE_COMMAND} -E copy_directory ${from} ${output}
                        COMMAND ${CMAKE_COMMAND} -E touch ${output}/mainData PARENT_SCOPE)
    set(${depends_var} ${from}/mainData PARENT_SCOPE)
  else()
    set(${commands_var} ${ARGN} PARENT_SCOPE)
    set(${depends_var} "" PARENT_SCOPE)
  endif()
endfunction()

function(orvik_data_with_builtin_resources)
  cmake_parse_arguments(arg "ALL" "TARGET;OUTPUT;STAGING;COMMENT" "CONTENT;ENVIRONMENT;ARGUMENTS;DEPENDS" ${ARGN})
  get_target_property(engine_assembly OrvikEngine ORVIK_MANAGED_ASSEMBLY)
  set(globs ${CMAKE_SOURCE_DIR}/content/resources/*)
  set(copies "")
  foreach(folder ${arg_CONTENT})
    list(APPEND globs ${folder}/*)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory ${folder} ${arg_STAGING})
  endforeach()
  # The first folder's manifest stays beside the overlays' as "game-build.json", so that a staged
  # manifest can include its levels instead of listing them again.
  list(GET arg_CONTENT 0 first_folder)
  list(LENGTH arg_CONTENT folder_count)
  if(folder_count GREATER 1 AND EXISTS ${first_folder}/build.json)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${first_folder}/build.json ${arg_STAGING}/game-build.json)
  endif()
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${globs})
  orvik_data_build_commands(build reused ${arg_OUTPUT}
                            COMMAND ${CMAKE_COMMAND} -E env ${arg_ENVIRONMENT} ${ORVIK_DATABUILD} build
                                    ${arg_STAGING} ${arg_OUTPUT} ${arg_ARGUMENTS} ${engine_assembly} ${engine_assembly}.mdb)
  add_custom_command(OUTPUT ${arg_OUTPUT}/mainData
                     COMMAND ${CMAKE_COMMAND} -E remove_directory ${arg_STAGING}
                     ${copies}
                     COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/resources
                             ${arg_STAGING}/resources
                     ${build}
                     DEPENDS ${ORVIK_DATABUILD_DEPENDS} ${content_files} ${arg_DEPENDS} ${engine_assembly} OrvikEngine
                             ${reused}
                     COMMENT "${arg_COMMENT}" VERBATIM)
  set(all "")
  if(arg_ALL)
    set(all ALL)
  endif()
  add_custom_target(${arg_TARGET} ${all} DEPENDS ${arg_OUTPUT}/mainData)
endfunction()
