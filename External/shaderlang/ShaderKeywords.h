// Shader keywords and tag names: two process-wide registries that turn strings into small
// integers.
//
// Keywords are named switches that select program variants. Each has a bit index 0..30; the 15
// built-in keywords always have the indices 0..14 ("SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE",
// "POINT", "POINT_COOKIE" in bits 0-4, so the light code swaps the light type in one step). Once 31
// keywords exist every further new name maps to 31 without being stored; bit 31 belongs to no
// keyword.
//
// Tag names: every tag key and value of shader text as an ID (0, 1, 2, ... in order of first use),
// compared without regard to letter case; the first spelling is the one kept.
//
// Threads: main thread only; no locks.
#pragma once

#include <cstdint>
#include <string>

typedef int ShaderKeyword;

// The keyword's index, registering a new name (0..30; 31 once the table is full).
ShaderKeyword GetShaderKeyword(const std::string& name);
// Deletes the keyword table; the next lookup starts again with the built-ins.
void CleanupShaderKeywords();

// The global keyword set: bit n set means keyword n is enabled.
class ShaderKeywordSet
{
public:
    uint32_t GetMask() const { return m_Mask; }
    void SetMask(uint32_t mask) { m_Mask = mask; }
    void Enable(ShaderKeyword keyword)
    {
        if (keyword >= 0 && keyword < 32)
            m_Mask |= 1u << keyword;
    }
    void Disable(ShaderKeyword keyword)
    {
        if (keyword >= 0 && keyword < 32)
            m_Mask &= ~(1u << keyword);
    }
    bool IsEnabled(ShaderKeyword keyword) const
    {
        return keyword >= 0 && keyword < 32 && (m_Mask & (1u << keyword)) != 0;
    }

private:
    uint32_t m_Mask = 0;
};
ShaderKeywordSet& GetShaderKeywordSet();
// The engine sides of enabling and disabling a keyword by name.
void EnableShaderKeyword(const std::string& name);
void DisableShaderKeyword(const std::string& name);

// The tag's ID, registering it when new.
int GetShaderTagID(const std::string& name);
// The stored spelling of an ID, or "<unknown tag>".
const char* GetShaderTagName(int id);
// Empties the tag table; IDs start again at 0.
void ClearShaderTags();
