// The engine's named protocols travel as types: after-load modes, deactivate modes, transform
// change bits, delayed-call modes and transfer meta flags. The compiler refuses a number where
// one of them is expected (the static_asserts below keep the signatures so); a scan of the
// sources refuses the ways around it: a protocol's bits made from a number outside the header
// that names them, a mode cast from a number, a change mask sent or read as a bare number, and a
// fixed log position written outside LogSites.h.
#include "tests/TestPaths.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// The test files are compiled together, and the other scans have helpers of these names.
namespace protocolscan
{
// No number converts into a protocol, and no protocol into another.
static_assert(!std::is_convertible<int, AfterLoadMode>::value, "after-load modes are named");
static_assert(!std::is_convertible<int, DeactivateMode>::value, "deactivate modes are named");
static_assert(!std::is_convertible<int, TransformChangeMask>::value, "transform changes are named");
static_assert(!std::is_convertible<int, DelayedCallMode>::value, "delayed-call modes are named");
static_assert(!std::is_convertible<int, TransferMetaFlags>::value, "meta flags are named");
static_assert(!std::is_convertible<AfterLoadMode, DelayedCallMode>::value, "one protocol's bits are not another's");
// std::is_convertible looks at implicit conversions alone, so an explicit test such as `if
// (flags)` can exist beside this. An implicit operator bool would break the assert, because bool
// converts on to uint32_t.
static_assert(!std::is_convertible<TransferMetaFlags, uint32_t>::value, "meta flags leave only through GetBits");

// The signatures that carry them take the type, so `AfterLoad(1)` does not compile.
static_assert(!std::is_invocable<decltype(&Object::AfterLoad), Object&, int>::value &&
                  std::is_invocable<decltype(&Object::AfterLoad), Object&, AfterLoadMode>::value,
              "Object::AfterLoad takes an AfterLoadMode");
// Naming the member without a cast works while it has a single overload; a second AwakeFromLoad in
// the queue would make the address ambiguous and stop the build here.
static_assert(!std::is_invocable<decltype(&AwakeFromLoadQueue::AwakeFromLoad), AwakeFromLoadQueue&, int>::value,
              "the after-load queue takes an AfterLoadMode");
static_assert(!std::is_invocable<decltype(&CheckConsistencyAndAfterLoad), Object&, int>::value,
              "CheckConsistencyAndAfterLoad takes an AfterLoadMode");
static_assert(!std::is_invocable<decltype(&Component::Deactivate), Component&, int>::value &&
                  !std::is_invocable<decltype(&GameObject::Deactivate), GameObject&, int>::value,
              "Deactivate takes a DeactivateMode");
static_assert(!std::is_invocable<decltype(&Transform::SendTransformChanged), Transform&, int>::value,
              "SendTransformChanged takes a TransformChangeMask");
static_assert(!std::is_invocable<decltype(&DelayedCallManager::Update), DelayedCallManager&, int>::value,
              "a delayed-call pass takes a DelayedCallMode");
// The list repeats the whole signature with int in the mode's place alone. std::is_invocable is
// false for any mismatch, so when another parameter changes, the list has to follow, or the assert
// holds without testing the mode.
static_assert(!std::is_invocable<decltype(&ScheduleDelayedCall), DelayedCallFunction*, PPtr<Object>, float, void*,
                                 float, DelayedCallCleanup*, int>::value,
              "ScheduleDelayedCall takes a DelayedCallMode");
// Transfer is a template, so its address needs one instantiation; int stands for any transferred
// type. A new visitor is covered once it gets its own line here.
static_assert(
    !std::is_invocable<decltype(&TypeTreeTransfer::Transfer<int>), TypeTreeTransfer&, int&, const char*, int>::value &&
        !std::is_invocable<decltype(&BinaryWriteTransfer::Transfer<int>), BinaryWriteTransfer&, int&, const char*,
                           int>::value &&
        !std::is_invocable<decltype(&BinaryReadTransfer::Transfer<int>), BinaryReadTransfer&, int&, const char*,
                           int>::value &&
        !std::is_invocable<decltype(&PPtrRemapTransfer::Transfer<int>), PPtrRemapTransfer&, int&, const char*,
                           int>::value,
    "every visitor takes TransferMetaFlags");
static_assert(
    !std::is_invocable<decltype(&GenerateIDFunctor::GenerateInstanceID), GenerateIDFunctor&, int, uint32_t>::value,
    "remap functors receive TransferMetaFlags");

// The headers that give a protocol's bits their numbers.
const char* const kProtocolHeaders[] = {
    "Runtime/BaseClasses/AfterLoadMode.h", "Runtime/BaseClasses/DelayedCallManager.h",
    "Runtime/Graphics/Transform.h",        "Runtime/Utilities/TransferMetaFlags.h",
    "Runtime/Dynamics/Collider.h", // the colliders' own change bit, one the transform never sends
};
// Compared with the whole path from the repository root. This header is let off the log-position
// pass, but the line rules still read it.
const char* const kLogSitesHeader = "Runtime/Utilities/LogSites.h";

// Joined to the checkout's root. The directory iterator throws on a folder that does not exist, so
// a folder that is moved or removed has to change here too.
const char* const kScannedFolders[] = {"Runtime", "External", "PlatformDependent", "app", "tools", "tests"};

bool IsTestCode(const std::string& path)
{
    // regex_match must cover the whole path, hence the leading `.*`.
    // `Runtime/Fresh/ThingTests.cpp` passes by its ending, `tests/TestPaths.h` by the
    // six-character prefix. Both tests expect forward slashes and a path from the root.
    static const std::regex kTestFile(".*(Tests|Benchmarks)\\.cpp|.*(TestSupport|BenchSupport|TestFont)\\.h");
    return path.compare(0, 6, "tests/") == 0 || std::regex_match(path, kTestFile);
}

// The text without its comments; string and character literals stay (a "//" in a URL is not a
// comment). Line breaks are kept, so that positions still count lines.
std::string StripComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // A literal is copied as it stands, quotes included. The inner loop also stops at a line
        // end, so an unpaired quote cannot swallow the lines below it; the character it stopped on
        // is copied too, which keeps the line count. A backslash skips the next character, so an
        // escaped quote does not end the literal.
        if (c == '"' || c == '\'')
        {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
            {
                if (text[i] == '\\')
                    ++i;
            }
            out.append(text, start, i - start + 1);
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            // Stops on the line break, which the outer loop then steps over; the break added below
            // takes its place. A comment-only line thus becomes an empty line instead of
            // vanishing.
            while (i < text.size() && text[i] != '\n')
                ++i;
            out += '\n';
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
            {
                if (text[i] == '\n')
                    out += '\n';
            }
            ++i;
        }
        else
            out += c;
    }
    return out;
}

int LineOf(const std::string& text, size_t offset)
{
    // Counts the breaks before the offset, so the first line is 1 and a break at the offset itself
    // still belongs to the line it ends. The offset must not exceed the text's length.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The top-level arguments of the call whose '(' is at `open`; empty when it does not close.
std::vector<std::string> CallArguments(const std::string& text, size_t open)
{
    // Starts with one empty argument, so `f()` gives one empty string while a call that never
    // closes gives an empty vector.
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i)
    {
        const char c = text[i];
        // Literals are taken whole, so a comma or bracket inside a message neither splits an
        // argument nor changes the depth.
        if (c == '"' || c == '\'')
        {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i)
            {
                if (text[i] == '\\')
                    ++i;
            }
            arguments.back().append(text, start, i - start + 1);
            continue;
        }
        // A closing bracket at depth 0 is the call's own and ends it; any other lowers the depth
        // and is kept in the argument. In `(text, 0, f(a, 2), __LINE__, kLogModeError)` the comma
        // after `a` is at depth 1, so `f(a, 2)` stays argument 2 and `__LINE__` is argument 3.
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && depth-- == 0)
            return arguments;
        if (c == ',' && depth == 0)
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    return {};
}

bool IsNumber(const std::string& argument)
{
    // CallArguments keeps the blanks and line breaks around an argument, so the pattern allows
    // them. ` 1571` and `0x10u` are numbers; `__LINE__` and `site.m_Line` are not.
    static const std::regex kNumber("\\s*(0[xX][0-9A-Fa-f]+|[0-9]+)[uUlL]*\\s*");
    return std::regex_match(argument, kNumber);
}

// What the scan refuses in one file (a path from the repository root), "line: why" each.
std::vector<std::string> ProtocolFindings(const std::string& path, const std::string& source)
{
    // Each rule reads the lines that hold one of its needles (a cheap test before the expression).
    struct Rule
    {
        // Plain substrings, any one of which is enough. A line that holds none of them never
        // reaches the pattern, so the pattern can find only what a needle lets through.
        std::vector<const char*> needles;
        std::regex pattern;
        const char* why;
        // When false, the rule skips both test code and the protocol headers; when true, it reads
        // those as well. So `FromBits(3)` is refused in Thing.cpp but accepted in ThingTests.cpp,
        // while `AfterLoad(0x4)` is refused in both.
        bool testCodeToo;
    };
    // Static, so the expressions are compiled once and not again for each scanned file. The last
    // rule wants a plain number up to a `;` or `,`: in `kScaleChangedBit = 8;` the `\w*` parts
    // take `Scale` and `Bit` around `Changed`, and 8 is followed by the semicolon.
    static const Rule kRules[] = {
        {{"AfterLoad", "Deactivate", "TransformChanged"},
         std::regex("\\b(AfterLoad|AwakeFromLoad|AwakeFromLoadUnsorted|Deactivate|SendTransformChanged|"
                    "TransformChanged)\\s*\\(\\s*(0[xX][0-9A-Fa-f]+|[0-9]+)\\s*\\)"),
         "a protocol passed as a number: name its constant",
         true},
        {{"Update"},
         std::regex("\\b(GetDelayedCallManager\\(\\)|m_Calls|m_DelayedCalls)\\s*(\\.|->)\\s*Update\\s*\\(\\s*[0-9]"),
         "a delayed-call pass given as a number: name its mode",
         true},
        {{"DeactivateMode"},
         std::regex("static_cast\\s*<\\s*DeactivateMode\\s*>\\s*\\(\\s*[0-9]"),
         "a deactivate mode cast from a number",
         true},
        {{"FromBits"},
         std::regex("\\bFromBits\\s*\\(\\s*(0[xX][0-9A-Fa-f]+|[0-9]+)"),
         "a protocol's bits numbered outside the header that names them",
         false},
        {{"kOnTransformChanged"},
         std::regex("kOnTransformChanged\\s*,\\s*MessageData::FromInt\\s*\\(\\s*[0-9]"),
         "a transform change sent as a number",
         false},
        {{"GetInt"},
         std::regex("\\bGetInt\\s*\\(\\s*\\)\\s*&\\s*[0-9]"),
         "a message's mask read by number: take its protocol type",
         false},
        {{"MetaFlag", "DelayedCall", "AfterLoad", "Deactivate", "Changed"},
         std::regex("\\bk\\w*(MetaFlag|DelayedCall|AfterLoad|Deactivate|Changed)\\w*\\s*=\\s*(0[xX][0-9A-Fa-f]+|[0-9]+)"
                    "\\s*[;,]"),
         "a protocol constant declared again",
         false},
    };
    // Constants of other protocols whose names look alike.
    static const std::regex kOtherProtocols("\\b(kWantsTransformChanged|kSystemCallbackDeviceListChanged)\\b");

    const bool testCode = IsTestCode(path);
    bool protocolHeader = false;
    for (const char* header : kProtocolHeaders)
        protocolHeader = protocolHeader || path == header;
    // Both passes below read this stripped text. Its line breaks match the source, so the numbers
    // they report are those of the real file.
    const std::string text = StripComments(source);
    std::vector<std::string> findings;
    std::istringstream lines(text);
    std::string line;
    // The rules see one line at a time, unlike the log pass below, which follows a call across
    // line breaks.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        for (const Rule& rule : kRules)
        {
            if (!rule.testCodeToo && (testCode || protocolHeader))
                continue;
            bool hasNeedle = false;
            for (const char* needle : rule.needles)
                hasNeedle = hasNeedle || line.find(needle) != std::string::npos;
            if (!hasNeedle)
                continue;
            std::smatch match;
            // One of the look-alike names anywhere on the line clears that line for all the rules.
            // Without this, giving kSystemCallbackDeviceListChanged a plain number would count as
            // a protocol constant declared again, because of its `Changed`. A rule reports at most
            // its first match on a line.
            if (std::regex_search(line, match, rule.pattern) && !std::regex_search(line, kOtherProtocols))
                findings.push_back(std::to_string(number) + ": " + rule.why + " (" + match.str() + ")");
        }
    }
    // A log line that carries a fixed position (a line given as a number) takes it from the
    // table of log sites, where the positions are kept.
    if (testCode || path == kLogSitesHeader)
        return findings;
    // Anchored to the start, because the loop below has already found where the name begins.
    static const std::regex kLogCall("^(LogMessage|LogMessageString|LogFormatted)\\s*\\(");
    for (size_t at = text.find("Log"); at != std::string::npos; at = text.find("Log", at + 1))
    {
        // Skips a `Log` in the middle of a longer identifier, as in `MyLogMessage(`; a qualified
        // `x::LogMessage(` still counts. The cast is needed because isalnum is undefined for
        // negative char values.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
            continue;
        std::smatch match;
        // Forty characters hold the longest of the names and its bracket without copying the rest
        // of the file for each hit. The match keeps iterators into this string, so it must be a
        // named variable that lives as long as match[1] is read.
        const std::string head = text.substr(at, 40);
        if (!std::regex_search(head, match, kLogCall))
            continue;
        // The match ends on the bracket, hence the minus one: `LogMessage(` at offset 0 has length
        // 11, so the bracket is at 10.
        const size_t open = at + static_cast<size_t>(match.length()) - 1;
        const std::vector<std::string> arguments = CallArguments(text, open);
        // Counted from zero. In `LogMessage("Lost", 0, "Runtime/Misc/Player", 1571, kLogModeLog)`
        // argument 3 is 1571; LogFormatted has its line two places later.
        const size_t lineArgument = match[1].str() == "LogFormatted" ? 5 : 3;
        // The size test comes first, since a call that never closes gives no arguments and a
        // shorter one has none at this index. A literal 0 is a fixed position too and is refused.
        if (arguments.size() > lineArgument && IsNumber(arguments[lineArgument]))
            findings.push_back(std::to_string(LineOf(text, open)) +
                               ": a fixed log position outside LogSites.h: name it there and log with LogAtSite");
    }
    return findings;
}

// "file:line: why" of every finding under the checked folders, this file excepted.
std::vector<std::string> FindingsInCheckout(const std::filesystem::path& root)
{
    std::vector<std::string> all;
    for (const char* folder : kScannedFolders)
    {
        // The iteration order is unspecified, so findings can come in a different folder order on
        // another machine.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            // The forward slashes of generic_string are what IsTestCode and the header comparisons
            // rely on; native Windows separators would match none of them.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            // The cases below hold refused code in string literals, which StripComments keeps, so
            // the scan would report its own examples. The name is spelled out and has to follow if
            // the file is renamed.
            if (file == "tests/ProtocolTypeTests.cpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // A finding begins with its line number, so `12: why` becomes
            // `Runtime/Fresh/Thing.cpp:12: why`.
            for (const std::string& finding : ProtocolFindings(file, text.str()))
                all.push_back(file + ":" + finding);
        }
    }
    return all;
}
} // namespace protocolscan
} // namespace

TEST(ProtocolTypes, FlagSetsCombineAndTestLikeTheirBits)
{
    const AfterLoadMode mode = kAfterLoadFromFile | kAfterLoadMadeByCode;
    EXPECT_EQ(5u, mode.GetBits());
    EXPECT_TRUE(mode & kAfterLoadFromFile);
    EXPECT_FALSE(mode & kAfterLoadOnLoadingThread);
    // HasAll wants all the given bits, while `&` above is true for any shared one. The next line
    // shows the difference: the integrated mode has the from-file bit, as this line proves, yet
    // fails for want of the made-by-code bit.
    EXPECT_TRUE(kAfterLoadIntegrated.HasAll(kAfterLoadFromFile | kAfterLoadOnLoadingThread));
    EXPECT_FALSE(kAfterLoadIntegrated.HasAll(kAfterLoadFromFile | kAfterLoadMadeByCode));
    EXPECT_FALSE(kAfterLoadDefault);
    EXPECT_EQ(kAfterLoadFromFile, mode & ~kAfterLoadMadeByCode);
    TransferMetaFlags flags = kMetaFlagHidden;
    flags |= kMetaFlagAlignAfter;
    flags &= ~kMetaFlagHidden;
    // Setting AlignAfter and then clearing Hidden leaves exactly AlignAfter, which holds only
    // while the two share no bit.
    EXPECT_EQ(kMetaFlagAlignAfter, flags);
    // The stored words keep their values: files and messages carry them as numbers.
    EXPECT_EQ(0x10061u, kMetaFlagsOwnedLink.GetBits());
    EXPECT_EQ(0x800u, kMetaFlagSetting.GetBits());
    // 11 is 8 + 2 + 1, so the pose mask has three bits set; the pair of delayed-call modes below
    // gives 8 + 2.
    EXPECT_EQ(11u, Transform::kPoseChanged.GetBits());
    EXPECT_EQ(10u, (kDelayedCallAfterUpdate | kDelayedCallNextFrame).GetBits());
}

TEST(ProtocolTypes, TheScanRefusesNumbersWhereAProtocolIsExpected)
{
    const struct
    {
        // The file is never opened; its path only decides which rules apply, so the same source
        // can be refused under one path and accepted under another.
        const char* file;
        const char* source;
        // True means at least one finding, whichever rule made it. A new refused case should
        // therefore contain one offence, or another rule can hide that the intended one missed.
        bool refused;
    } cases[] = {
        {"Runtime/Fresh/Thing.cpp", "object->AfterLoad(1);", true},
        {"Runtime/Fresh/ThingTests.cpp", "object->AfterLoad(0x4);", true},
        {"Runtime/Fresh/Thing.cpp", "object->AfterLoad(kAfterLoadFromFile);", false},
        {"Runtime/Fresh/Thing.cpp", "// object->AfterLoad(1) in a comment\n", false},
        {"Runtime/Fresh/Thing.cpp", "gameObject.Deactivate(0);", true},
        {"Runtime/Fresh/Thing.cpp", "gameObject.Deactivate(static_cast<DeactivateMode>(2));", true},
        {"Runtime/Fresh/Thing.cpp", "transform.SendTransformChanged(8);", true},
        {"Runtime/Fresh/Thing.cpp", "GetDelayedCallManager().Update(2);", true},
        {"Runtime/Fresh/Thing.cpp", "GetDelayedCallManager().Update(kDelayedCallAfterUpdate);", false},
        {"Runtime/Fresh/Thing.cpp", "const DelayedCallMode kMine = DelayedCallMode::FromBits(3);", true},
        {"Runtime/Fresh/ThingTests.cpp", "const DelayedCallMode kMine = DelayedCallMode::FromBits(3);", false},
        {"Runtime/BaseClasses/DelayedCallManager.h", "constexpr DelayedCallMode k = DelayedCallMode::FromBits(1);",
         false},
        {"Runtime/Fresh/Thing.cpp", "Handle(TransformChangeMask::FromBits(data.GetInt()));", false},
        {"Runtime/Fresh/Thing.cpp", "if (data.GetInt() & 8)", true},
        {"Runtime/Fresh/Thing.cpp", "go->SendMessageToComponents(kOnTransformChanged, MessageData::FromInt(1));", true},
        {"Runtime/Camera/Thing.cpp", "const uint32_t kMetaFlagThingField = 2048;", true},
        {"Runtime/Misc/Thing.cpp", "const int kDelayedCallsEndOfFrame = 32;", true},
        {"Runtime/Misc/Thing.cpp", "constexpr int kScaleChangedBit = 8;", true},
        {"Runtime/Misc/Thing.cpp", "LogMessage(\"Lost\", 0,\n    \"Runtime/Misc/Player\", 1571, kLogModeLog);", true},
        {"Runtime/Misc/Thing.cpp", "LogMessageString(text, 0, \"Runtime/Audio/AudioSource\", 0, kLogModeError);", true},
        {"Runtime/Misc/Thing.cpp", "LogMessageString(text, 0, f(a, 2), __LINE__, kLogModeError);", false},
        {"Runtime/Utilities/LogSites.h", "LogMessageString(message, 0, site.m_File, site.m_Line, mode);", false},
        {"Runtime/Misc/Thing.cpp", "LogAtSite(kLogSiteDeviceLost, \"Lost\", kLogModeLog);", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.refused, !protocolscan::ProtocolFindings(c.file, c.source).empty()) << c.file << ": " << c.source;
}

TEST(ProtocolTypes, NoSourceTypesAProtocolsNumberAgain)
{
    // ADD_FAILURE does not end the test, so one run lists all the findings.
    for (const std::string& finding : protocolscan::FindingsInCheckout(ORVIK_SOURCE_DIR))
        ADD_FAILURE() << finding;
}
