# Builds C# class libraries with Mono's mcs, as custom commands.
#
#   orvik_add_managed_assembly(<name> OUTPUT_DIR <dir> SOURCES <file.cs>...
#                              [REFERENCES <managed target or .dll path>...] [FLAGS <mcs flag>...]
#                              [DEPENDS <file>...] [ASSEMBLY <assembly name>])
#
# Writes <dir>/<name>.dll (<dir>/<assembly name>.dll with ASSEMBLY) and its debug symbols
# (compiled with -debug, so the runtime's stack traces carry file and line) and adds target
# <name>, built by default. The target's
# ORVIK_MANAGED_ASSEMBLY property holds the .dll path; REFERENCES accepts such targets. DEPENDS
# names further files (a referenced assembly another command writes) that rebuild it. With
# ORVIK_DATA_FROM (a build tree of the same sources, built first) the assembly is copied from there.
find_program(ORVIK_MCS mcs REQUIRED)

function(orvik_add_managed_assembly name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT_DIR;ASSEMBLY" "SOURCES;REFERENCES;FLAGS;DEPENDS")
  if(NOT ARG_OUTPUT_DIR OR NOT ARG_SOURCES)
    message(FATAL_ERROR "orvik_add_managed_assembly(${name}): OUTPUT_DIR and SOURCES are required")
  endif()
  # ASSEMBLY: the assembly's name when two targets build assemblies of one name.
  if(NOT ARG_ASSEMBLY)
    set(ARG_ASSEMBLY ${name})
  endif()
  set(output ${ARG_OUTPUT_DIR}/${ARG_ASSEMBLY}.dll)
  set(sources)
  foreach(source ${ARG_SOURCES})
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND sources ${source})
  endforeach()
  set(references)
  set(dependencies ${ARG_DEPENDS})
  foreach(reference ${ARG_REFERENCES})
    if(TARGET ${reference})
      list(APPEND references -r:$<TARGET_PROPERTY:${reference},ORVIK_MANAGED_ASSEMBLY>)
      list(APPEND dependencies ${reference})
    else()
      list(APPEND references -r:${reference})
    endif()
  endforeach()
  if(ORVIK_DATA_FROM)
    # A build tree of the same sources already compiled it (a sanitized build takes the optimised
    # build's assemblies, as it takes its Data folders): copied, and stamped newer than its inputs.
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${output})
    set(from ${ORVIK_DATA_FROM}/${relative})
    add_custom_command(
      OUTPUT ${output} ${output}.mdb
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${from}.mdb ${ARG_OUTPUT_DIR}
      COMMAND ${CMAKE_COMMAND} -E touch ${output} ${output}.mdb
      DEPENDS ${sources} ${dependencies} ${from}
      COMMENT "Copying managed assembly ${ARG_OUTPUT_DIR}/${ARG_ASSEMBLY}.dll"
      COMMAND_EXPAND_LISTS VERBATIM)
  else()
    add_custom_command(
      OUTPUT ${output} ${output}.mdb
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
      # Debian ships no reference-assembly folder for -sdk:4.5, so mcs warns (CS8001, which no
      # option silences) and compiles against the installed 4.5 class library: the one we run on.
      COMMAND ${ORVIK_MCS} -sdk:4.5 -debug -target:library -nologo ${ARG_FLAGS} ${references}
              -out:${output} ${sources}
      DEPENDS ${sources} ${dependencies}
      COMMENT "Compiling managed assembly ${ARG_OUTPUT_DIR}/${ARG_ASSEMBLY}.dll"
      COMMAND_EXPAND_LISTS VERBATIM)
  endif()
  add_custom_target(${name} ALL DEPENDS ${output})
  set_target_properties(${name} PROPERTIES ORVIK_MANAGED_ASSEMBLY ${output})
endfunction()
