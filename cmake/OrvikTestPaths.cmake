# Folders and programs a test binary needs (the build's Data folders, the player, the checkout):
# absolute paths, so they go into one generated source per target instead of compile definitions,
# which would make every file of the target differ between two clones and miss the compiler cache.
# Tests read them through tests/TestPaths.h.
#   orvik_add_test_paths(target NAME value NAME value ...)   (values may be generator expressions)
function(orvik_add_test_paths target)
  set(rows "")
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} name)
    list(GET args ${j} value)
    string(APPEND rows "    {\"${name}\", \"${value}\"},\n")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}-TestPaths.cpp)
  file(GENERATE OUTPUT ${source} CONTENT
"#include \"tests/TestPaths.h\"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct TestPathRow
{
    const char* name;
    const char* value;
};
const TestPathRow kTestPaths[] = {
${rows}};
}

const char* OrvikTestPath(const char* name)
{
    for (const TestPathRow& row : kTestPaths)
        if (std::strcmp(row.name, name) == 0)
            return row.value;
    std::fprintf(stderr, \"this test binary was given no path %s\\n\", name);
    std::abort();
}
")
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
