# Splits the .cpp files below a folder into library sources, tests (*Tests.cpp)
# and benchmarks (*Benchmarks.cpp). New files are picked up at the next build.
function(orvik_collect_sources OUT_SOURCES OUT_TESTS OUT_BENCHMARKS)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "Tests\\.cpp$")
  set(benchmarks ${all})
  list(FILTER benchmarks INCLUDE REGEX "Benchmarks\\.cpp$")
  list(FILTER all EXCLUDE REGEX "(Tests|Benchmarks)\\.cpp$")
  set(${OUT_SOURCES} ${all} PARENT_SCOPE)
  set(${OUT_TESTS} ${tests} PARENT_SCOPE)
  set(${OUT_BENCHMARKS} ${benchmarks} PARENT_SCOPE)
endfunction()

# GoogleTest's header costs most of a small test file's compile time: test targets compile their
# files sixteen to a unit, so it is parsed once per unit (file-local names must then differ between
# test files; two units of eight cost about a fifth more than one of sixteen). No precompiled
# header on top: GCC's .gch files differ from build to build, so every unit compiled with one
# missed the compiler cache in another clone. The test files themselves build with little
# optimisation, the code they test keeping its own: -Og in the optimised configuration (the engine
# at -O2; -Og compiles a test unit in about 60% of the time -O2 takes), unoptimised under the
# sanitizers (the engine at -Og; instrumented optimisation doubles their compile time). CI runs on
# two cores. Test files also leave out UBSan's null and alignment checks, one at every member
# access and a third of a sanitized test unit's compile time: a null dereference still faults, and
# the code under test keeps every check.
function(orvik_set_up_test_target target)
  if(ORVIK_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=null,alignment)
  else()
    target_compile_options(${target} PRIVATE -Og)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # A batch includes the test files as if they were headers, so GCC would warn about every test
  # class derived from a fixture in an anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Registers a GoogleTest binary with CTest: the whole binary, shuffled and repeated in one process
# (tests/RunShuffled.sh), in either configuration. No process per test on top: each binary passes
# shuffled in one process with any seed, and a thousand extra processes (each starting the engine,
# a GL context or the managed tool) took two fifths of the optimised test run's time. Tests that
# must run in a process of their own (the player process tests, the window tests under a virtual
# display) are registered where they are defined. ENVIRONMENT applies to the whole-binary run.
function(orvik_add_gtests target)
  cmake_parse_arguments(arg "" "" "ENVIRONMENT" ${ARGN})
  orvik_add_shuffled_test(${target}.Shuffled ${target} ENVIRONMENT ${arg_ENVIRONMENT})
endfunction()

# The whole of a GoogleTest binary as one CTest test, shuffled and repeated three times. It starts
# before the single tests (the longest runs go first), and its guard timeout covers the repeats.
# The sanitized configuration runs each binary shuffled once, with a seed of its own: the optimised
# run already holds every binary to repeated passes in one process; the sanitizers look for memory
# faults, which one pass in a random order reaches, at several times a pass's cost.
function(orvik_add_shuffled_test name target)
  cmake_parse_arguments(arg "" "" "ENVIRONMENT" ${ARGN})
  set(environment ${arg_ENVIRONMENT})
  if(ORVIK_SANITIZE)
    # Third-party libraries (the managed runtime, the GL driver) keep allocations to the end.
    list(APPEND environment LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/third-party-lsan.supp
         ORVIK_TEST_REPEAT=1)
  endif()
  add_test(NAME ${name} COMMAND sh ${CMAKE_SOURCE_DIR}/tests/RunShuffled.sh $<TARGET_FILE:${target}>)
  math(EXPR timeout "${ORVIK_TEST_TIMEOUT} * 5")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} COST 1000 ENVIRONMENT "${environment}")
endfunction()

# A fuzz target: the replay binary runs the committed corpus tests/fuzz/corpus/<corpus> under
# CTest as TEST; with ORVIK_FUZZ the libFuzzer binary orvik-fuzz-<corpus> is built as well.
function(orvik_add_fuzz_target corpus source test)
  set(replay orvik-fuzz-replay-${corpus})
  add_executable(${replay} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp ${source})
  target_link_libraries(${replay} PRIVATE ${ARGN})
  add_test(NAME ${test} COMMAND ${replay} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
  if(ORVIK_SANITIZE)
    # Leaks of the libraries a target drives are theirs (the decoders' error paths among them). One
    # suppression names a function, which only a symbolized stack shows: symbolized even where the
    # test command turns symbolizing off (these processes are small and quick to symbolize).
    set_tests_properties(${test} PROPERTIES ENVIRONMENT
                         LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/third-party-lsan.supp:symbolize=1)
  endif()
  if(ORVIK_FUZZ)
    add_executable(orvik-fuzz-${corpus} ${source})
    target_link_libraries(orvik-fuzz-${corpus} PRIVATE ${ARGN})
    target_link_options(orvik-fuzz-${corpus} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
