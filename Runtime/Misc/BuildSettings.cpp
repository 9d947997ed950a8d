// BuildSettings and version strings. Main thread; VersionStringToNumber on any thread.
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(BuildSettings);

// Strings, also those of the level list, pad themselves to 4 bytes.
template <class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the byte layout of the record, for reading and writing alike, so
    // moving a line breaks data already stored. The level file names and the version number are
    // left out because AfterLoad derives them from the fields read here.
    Super::Transfer(transfer);
    transfer.Transfer(m_Levels, "levels");
    transfer.Transfer(m_HasRenderTexture, "hasRenderTexture");
    transfer.Transfer(m_HasShadows, "hasShadows");
    transfer.Transfer(m_EnableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(m_IsDebugBuild, "isDebugBuild");
    // The four flags before this end the run of single values; the alignment puts the version
    // string on a 4-byte boundary.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
}
ORVIK_IMPLEMENT_TRANSFER(BuildSettings);

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Non-digits count as 0, so malformed texts still pack to a defined number.
uint32_t DigitValue(char c)
{
    return IsDigit(c) ? static_cast<uint32_t>(c - '0') : 0;
}

// The type fills the nibble just above the three build digits, so for equal major, minor and patch
// it decides the order: 3.2.0b9 packs to 0x03206009 and stays below the release 3.2.0 at
// 0x03208000.
uint32_t ReleaseTypeBits(char type)
{
    switch (type)
    {
    case 'd':
    case 'D':
        return 0x2000;
    case 'a':
    case 'A':
        return 0x4000;
    case 'b':
    case 'B':
        return 0x6000;
    case 'f':
    case 'F':
    case 'r':
    case 'R':
        return 0x8000;
    default:
        return 0;
    }
}
} // namespace

uint32_t VersionStringToNumber(const std::string& text)
{
    if (text.empty())
        return 0;
    // Reads past the end give '\0', which is neither a digit nor a separator.
    auto at = [&text](size_t index) { return index < text.size() ? text[index] : '\0'; };

    uint32_t major = DigitValue(at(0));
    size_t position = 1;
    // At most two digits are taken for the major number; "12.1.3b10" gives 12 here and leaves
    // position on the first dot.
    if (IsDigit(at(1)))
    {
        major = major * 10 + DigitValue(at(1));
        position = 2;
    }
    uint32_t minor = 0;
    uint32_t patch = 0;
    if (at(position) == '.')
    {
        // Steps over the dot and one digit whether or not the digit is there. For "1." the minor
        // number is 0 and position becomes 3, past the end, which the type test below allows for.
        minor = DigitValue(at(position + 1));
        position += 2;
        if (at(position) == '.')
        {
            patch = DigitValue(at(position + 1));
            position += 2;
        }
    }
    const char type = position < text.size() ? text[position] : 'r';
    uint32_t build = 0;
    // Starts at 1 to skip the type letter and stops at the first non-digit or after three digits,
    // so "2.5.1d4567" yields build 456.
    for (size_t i = 1; i <= 3 && IsDigit(at(position + i)); ++i)
        build = build * 10 + DigitValue(at(position + i));

    // Each decimal digit gets a nibble of its own, so the order of the numbers follows the digits:
    // major 12 becomes 1 at bit 28 and 2 at bit 24.
    return (major % 10) << 24 | ((major / 10) % 10) << 28 | (minor % 10) << 20 | (patch % 10) << 16 |
           ReleaseTypeBits(type) | ((build / 100) % 10) << 8 | ((build / 10) % 10) << 4 | (build % 10);
}

BuildSettings::BuildSettings(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_HasRenderTexture(true), m_HasShadows(true), m_EnableDynamicBatching(true),
      m_IsDebugBuild(true), m_VersionNumber(0)
{
    // Gives a new object its version text and the matching number before anything is loaded.
    Reset();
}

void BuildSettings::Reset()
{
    m_Levels.clear();
    m_HasRenderTexture = true;
    m_HasShadows = true;
    m_EnableDynamicBatching = true;
    m_IsDebugBuild = true;
    m_Version = "1.6.0";
    // The number has to be recomputed whenever the text changes, as GetVersionNumber returns the
    // stored value.
    m_VersionNumber = VersionStringToNumber(m_Version);
}

void BuildSettings::AfterLoad(AfterLoadMode mode)
{
    RebuildLevelFileNames();
    m_VersionNumber = VersionStringToNumber(m_Version);
}

void BuildSettings::RebuildLevelFileNames()
{
    // The first level is stored in "mainData" with the global managers, so a build always has one.
    if (m_Levels.empty())
        m_Levels.push_back(std::string());
    // Emptied first, so that loading a second time does not append to the names of the earlier
    // load.
    m_LevelFileNames.clear();
    m_LevelFileNames.reserve(m_Levels.size());
    m_LevelFileNames.push_back("mainData");
    // File numbers trail the build index by one because index 0 is taken by "mainData": index 1 is
    // "level0".
    for (size_t i = 1; i < m_Levels.size(); ++i)
        m_LevelFileNames.push_back("level" + std::to_string(i - 1));
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    // Checked against the derived names, not m_Levels, so before the first AfterLoad each index
    // gives an empty string.
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return std::string();
    return m_LevelFileNames[index];
}

int BuildSettings::GetLevelIndexByName(const std::string& name) const
{
    for (size_t i = 0; i < m_Levels.size(); ++i)
    {
        // Scans in build order and stops at the first match, so of two scenes with the same file
        // name in different folders only the earlier can be found by name.
        if (CompareIgnoreCase(StripPathExtension(LastPathComponent(m_Levels[i])).c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Levels.size())
        return std::string();
    return StripPathExtension(LastPathComponent(m_Levels[index]));
}

BuildSettings& GetBuildSettings()
{
    return *static_cast<BuildSettings*>(GetManagerFromContext(ManagerContext::kBuildSettings));
}
