// The direction of the game's C# sources, the counterpart of the include direction: the
// game-service bindings at the bottom (their own assembly, compiled first), the sprite toolkit
// above them, the game core above it, the events and the front end on top. The rest of the game is
// one assembly, so the compiler lets any of its scripts use any of its types; here
// every script of game/ is read as text, each layer's declared types and namespaces are
// collected, and a script that names a type or namespace declared only in a layer above its own
// is refused. Comments and string literals do not count, nor names after a '.' (members). Test
// folders (Tests/) are not read: they may use whatever they test.
#include "tests/LayerTable.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Bottom first. Within a layer the folders may use each other. "game" is the assembly's own
// files at the top of game/.
const orvik_tests::LayerTable kScriptLayers({
    {"game/services"},
    {"game/toolkit"},
    {"game/core"},
    {"game/events", "game/frontend", "game"},
});

// The layer folder of a script (a path from the repository root): game/ and the folder below it.
std::string ScriptNodeOf(const std::string& path)
{
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? std::string::npos : path.find('/', first + 1);
    if (second == std::string::npos)
        return path.substr(0, first);
    return path.substr(0, second);
}

// Empty when the script may use a name declared in the other script; otherwise why not.
std::string CheckScriptUse(const std::string& script, const std::string& declaring)
{
    return kScriptLayers.Check(ScriptNodeOf(script), ScriptNodeOf(declaring));
}

// The code with comments, strings and character literals blanked out; line breaks stay, so that
// line numbers hold.
std::string StripComments(const std::string& text)
{
    std::string code = text;
    size_t i = 0;
    const size_t n = code.size();
    auto blank = [&code](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
        {
            if (code[k] != '\n')
                code[k] = ' ';
        }
    };
    while (i < n)
    {
        const char c = code[i];
        const char next = i + 1 < n ? code[i + 1] : '\0';
        size_t end = i;
        if (c == '/' && next == '/')
        {
            end = code.find('\n', i);
            end = end == std::string::npos ? n : end;
        }
        else if (c == '/' && next == '*')
        {
            end = code.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
        }
        else if ((c == '@' || c == '$') && next == '"')
        {
            // Verbatim strings double their quotes; interpolated ones are read as plain strings.
            const bool verbatim = c == '@';
            end = i + 2;
            while (end < n)
            {
                if (verbatim && code[end] == '"' && end + 1 < n && code[end + 1] == '"')
                    end += 2;
                else if (!verbatim && code[end] == '\\')
                    end += 2;
                else if (code[end] == '"')
                    break;
                else
                    ++end;
            }
            end = std::min(end + 1, n);
        }
        else if (c == '"' || c == '\'')
        {
            end = i + 1;
            while (end < n && code[end] != c && code[end] != '\n')
                end += code[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, n);
        }
        if (end == i)
        {
            ++i;
            continue;
        }
        blank(i, end);
        i = end;
    }
    return code;
}

bool IsKeyword(const std::string& word)
{
    static const std::set<std::string> kKeywords = {
        "abstract", "as", "base", "bool", "byte", "char", "class", "const", "delegate", "double", "enum",
        "event", "float", "int", "interface", "internal", "long", "new", "object", "out", "override",
        "private", "protected", "public", "readonly", "ref", "sealed", "short", "static", "string",
        "struct", "uint", "ulong", "ushort", "virtual", "void", "where"};
    return kKeywords.count(word) != 0;
}

// The types (with nested ones and delegates) and namespace parts the code declares.
std::set<std::string> DeclaredNames(const std::string& code)
{
    static const std::regex kType("\\b(?:class|struct|interface|enum)\\s+([A-Za-z_]\\w*)");
    static const std::regex kDelegate("\\bdelegate\\s+[\\w<>\\[\\],.]+\\s+([A-Za-z_]\\w*)\\s*[<(]");
    static const std::regex kNamespace("\\bnamespace\\s+([A-Za-z_][\\w.]*)");
    std::set<std::string> names;
    for (const std::regex* pattern : {&kType, &kDelegate})
    {
        for (std::sregex_iterator it(code.begin(), code.end(), *pattern), end; it != end; ++it)
        {
            if (!IsKeyword((*it)[1].str()))
                names.insert((*it)[1].str());
        }
    }
    for (std::sregex_iterator it(code.begin(), code.end(), kNamespace), end; it != end; ++it)
    {
        std::stringstream parts((*it)[1].str());
        std::string part;
        while (std::getline(parts, part, '.'))
            names.insert(part);
    }
    return names;
}

// Every name the code uses that is not a member access, with the line of its first use.
std::map<std::string, int> UsedNames(const std::string& code)
{
    std::map<std::string, int> used;
    int line = 1;
    char previous = '\0';
    size_t i = 0;
    while (i < code.size())
    {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (std::isalpha(c) || c == '_')
        {
            size_t end = i;
            while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_'))
                ++end;
            if (previous != '.')
                used.emplace(code.substr(i, end - i), line);
            previous = 'a';
            i = end;
            continue;
        }
        if (c == '\n')
            ++line;
        if (!std::isspace(c))
            previous = static_cast<char>(c);
        ++i;
    }
    return used;
}

bool IsTestFolder(const std::filesystem::path& relative)
{
    for (const auto& part : relative)
    {
        if (part == "Tests")
            return true;
    }
    return false;
}

// The code of every script of game/ outside the test folders, by its path from the root.
std::map<std::string, std::string> ReadScripts(const std::filesystem::path& root)
{
    std::map<std::string, std::string> scripts;
    orvik_tests::ForEachSourceFile(root, {"game"}, {".cs"}, &IsTestFolder,
                                   [&scripts](const std::string& path, const std::string& text) {
                                       scripts[path] = StripComments(text);
                                   });
    return scripts;
}

// "script:line -> name (declaring script)" of every use the table refuses, with why. A name
// declared in several scripts may be used when any of them is allowed.
std::map<std::string, std::string> RefusedScriptUses(const std::map<std::string, std::string>& scripts)
{
    std::map<std::string, std::vector<std::string>> declaredIn;
    for (const auto& script : scripts)
    {
        for (const std::string& name : DeclaredNames(script.second))
            declaredIn[name].push_back(script.first);
    }
    std::map<std::string, std::string> refused;
    for (const auto& script : scripts)
    {
        for (const auto& use : UsedNames(script.second))
        {
            const auto declaring = declaredIn.find(use.first);
            if (declaring == declaredIn.end())
                continue;
            std::string why;
            for (const std::string& other : declaring->second)
            {
                why = CheckScriptUse(script.first, other);
                if (why.empty())
                    break;
            }
            if (!why.empty())
                refused[script.first + ":" + std::to_string(use.second) + " -> " + use.first + " (" +
                        declaring->second.front() + ")"] = why;
        }
    }
    return refused;
}
} // namespace

TEST(ScriptDirection, TheTableRefusesUsesOfTheLayersAboveAndFoldersWithoutARow)
{
    const struct
    {
        const char* script;
        const char* declaring;
        bool allowed;
    } cases[] = {
        {"game/core/hud/EventHudBase.cs", "game/toolkit/UISprite.cs", true},
        {"game/core/hud/EventHudBase.cs", "game/core/flow/IGameFlow.cs", true},
        {"game/toolkit/UIRoot.cs", "game/core/scene/GameLog.cs", false},
        {"game/core/flow/GameFlowController.cs", "game/events/running/RunningFlow.cs", false},
        {"game/core/scene/SceneLocator.cs", "game/services/GameCenterScore.cs", true},
        {"game/services/GameKitManager.cs", "game/core/scene/GameLog.cs", false},
        {"game/core/scene/SceneLocator.cs", "game/frontend/StartupLoader.cs", false},
        {"game/frontend/StartupLoader.cs", "game/core/flow/GameFlowController.cs", true},
        {"game/events/running/RunningFlow.cs", "game/core/discipline/DisciplineFlow.cs", true},
        {"game/events/running/Hurdles/HurdlesFlow.cs", "game/frontend/FpsCounter.cs", true},
        {"game/frontend/FpsCounter.cs", "game/toolkit/UISprite.cs", true},
        {"game/fresh/Thing.cs", "game/core/scene/GameLog.cs", false},
        {"game/core/scene/GameLog.cs", "game/fresh/Thing.cs", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, CheckScriptUse(c.script, c.declaring).empty()) << c.script << " -> " << c.declaring;
}

TEST(ScriptDirection, NamesAreReadFromTheCodeOnly)
{
    const std::string code = StripComments("// Uses Commented.\n"
                                           "namespace Some.Place\n"
                                           "{\n"
                                           "    public class Made<T> : Base where T : class\n"
                                           "    {\n"
                                           "        public delegate void Told(int value);\n"
                                           "        enum Kind { One }\n"
                                           "        string m_Text = \"Quoted \\\" still\" + @\"Verbatim \"\" too\";\n"
                                           "        /* Blocked */ Other m_Other = Owner.Member; char m_C = '\"';\n"
                                           "    }\n"
                                           "}\n");
    EXPECT_EQ((std::set<std::string>{"Some", "Place", "Made", "Told", "Kind"}), DeclaredNames(code));
    const std::map<std::string, int> used = UsedNames(code);
    EXPECT_EQ(4, used.count("Base") ? used.at("Base") : 0);
    EXPECT_EQ(9, used.count("Other") ? used.at("Other") : 0);
    EXPECT_EQ(1u, used.count("Owner"));
    for (const char* absent : {"Commented", "Quoted", "still", "Verbatim", "too", "Blocked", "Member"})
        EXPECT_EQ(0u, used.count(absent)) << absent;
}

TEST(ScriptDirection, EveryScriptOfTheGameFollowsTheLayerTable)
{
    // The game's scripts and their refused uses, read once per process: every repeat reads the
    // same tree.
    static const std::map<std::string, std::string> scripts = ReadScripts(ORVIK_SOURCE_DIR);
    static const std::map<std::string, std::string> refused = RefusedScriptUses(scripts);
    ASSERT_TRUE(scripts.count("game/core/flow/GameFlowController.cs")) << "the game's scripts are not where expected";
    ASSERT_TRUE(scripts.count("game/toolkit/UIRoot.cs")) << "the game's scripts are not where expected";
    for (const auto& use : refused)
        ADD_FAILURE() << use.first << ": " << use.second;
}
