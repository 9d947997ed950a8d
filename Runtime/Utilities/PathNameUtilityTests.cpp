/*
 * Checks the path functions as pure text, without touching any files. Most tests walk a table of
 * inputs and expected answers, and each check streams its input so that a failing row can be
 * identified. The checks are EXPECT rather than ASSERT, so one bad row does not hide the rows
 * after it. Collapsing and folder containment share a test because IsPathInFolder compares the
 * results of CollapseDotSegments.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

TEST(PathNameUtility, JoinPath)
{
    // Each row holds a, b and the joined text. The rows cover a slash on both sides, on one side
    // and on neither, as well as empty sides.
    const char* cases[][3] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},  {"", "b", "b"},
        {"a", "", "a"},      {"a/", "b", "a/b"}, {"a", "/b", "a/b"},
        {"", "", ""},        {"/", "/", "/"},    {"/x/y", "z.txt", "/x/y/z.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[2], JoinPath(c[0], c[1])) << c[0] << " + " << c[1];
}

TEST(PathNameUtility, ExtensionsAndComponents)
{
    struct Case
    {
        const char* path;
        const char* stripped;
        const char* extension;
        const char* last;
        const char* parent;
    };
    // Edge rows: a dot in a folder name is no extension, "dir/" has an empty last component, and
    // "/abs" has an empty parent, just like a bare name.
    const Case cases[] = {
        {"dir.x/file", "dir.x/file", "", "file", "dir.x"},
        {"file.tar.gz", "file.tar", "gz", "file.tar.gz", ""},
        {"a/b/c.txt", "a/b/c", "txt", "c.txt", "a/b"},
        {"/abs", "/abs", "", "abs", ""},
        {"dir/", "dir/", "", "", "dir"},
        {"name.", "name", "", "name.", ""},
        {".hidden", "", "hidden", ".hidden", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.stripped, StripPathExtension(c.path)) << c.path;
        EXPECT_EQ(c.extension, GetPathExtension(c.path)) << c.path;
        EXPECT_EQ(c.last, LastPathComponent(c.path)) << c.path;
        EXPECT_EQ(c.parent, ParentPath(c.path)) << c.path;
    }
    EXPECT_EQ("a/b.png", AppendPathExtension("a/b", "png"));
    EXPECT_EQ("a/b", AppendPathExtension("a/b", ""));
}

TEST(PathNameUtility, IsPathPrefixIgnoreCase)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // "AssetsX" fails at the boundary after the match, while "As" fails because it is shorter than
    // the folder.
    const Case cases[] = {
        {"Assets/Foo", "assets", true}, {"AssetsX", "assets", false}, {"ASSETS", "assets", true},
        {"anything", "", true},         {"As", "assets", false},      {"Assets/Foo/bar", "assets/foo", true},
        {"Other/Foo", "assets", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, IsPathPrefixIgnoreCase(c.path, c.folder)) << c.path << " in " << c.folder;
}

TEST(PathNameUtility, ConvertBackslashes)
{
    // As text this is a\b\\c/d. The doubled backslash must become "//", since conversion works
    // character by character and does not collapse separators.
    std::string path = "a\\b\\\\c/d";
    ConvertBackslashes(path);
    EXPECT_EQ("a/b//c/d", path);
}

TEST(PathNameUtility, CollapseDotSegmentsAndIsPathInFolder)
{
    struct Collapse
    {
        const char* path;
        bool ok;
        const char* collapsed;
    };
    // "..." is an ordinary name, not a climb. "a/../../b" fails at its second "..", although a
    // name follows it.
    const Collapse collapses[] = {
        {"a/./b//../c", true, "a/c"}, {"/x/../y", true, "/y"},          {"a/..", true, ""},   {"/", true, "/"},
        {"../a", false, ""},          {"a/../../b", false, ""},         {"/..", false, ""},   {"..", false, ""},
        {"a/b/", true, "a/b"},        {"./mainData", true, "mainData"}, {"...", true, "..."},
    };
    for (const Collapse& c : collapses)
    {
        std::string collapsed;
        EXPECT_EQ(c.ok, CollapseDotSegments(c.path, collapsed)) << c.path;
        // A failed collapse promises no output, so the empty text in the failing rows is only a
        // filler and is not compared.
        if (c.ok)
        {
            EXPECT_EQ(c.collapsed, collapsed) << c.path;
        }
    }

    struct Inside
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // Both sides are collapsed before comparing: "/data/" equals "/data", and "/data/../etc"
    // becomes "/etc", which is outside. An empty folder accepts relative paths only, so "/level0"
    // is refused.
    const Inside insides[] = {
        {"/data/level0", "/data", true},
        {"/data", "/data/", true},
        {"/data/x/../y", "/data", true},
        {"/dataX/level0", "/data", false},
        {"/data/../etc", "/data", false},
        {"/Data/level0", "/data", false},
        {"/anything", "/", true},
        {"level0", "", true},
        {"/level0", "", false},
        {"../x", "", false},
        {"/data/../../x", "/data", false},
    };
    for (const Inside& c : insides)
        EXPECT_EQ(c.inside, IsPathInFolder(c.path, c.folder)) << c.path << " in " << c.folder;
}
