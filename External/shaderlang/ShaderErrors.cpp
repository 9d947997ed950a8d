// ShaderLang::ShaderErrors: the ordered, de-duplicated message list.
#include "External/shaderlang/ShaderErrors.h"

namespace ShaderLang
{
// Messages live in a std::set whose ordering ignores the flags, so a repeated line and text keeps
// the first entry's warning and sticky values.
void ShaderErrors::Add(const std::string& message, int line, bool warning, bool sticky)
{
    m_Entries.insert(Entry{message, line, warning, sticky});
}

bool ShaderErrors::HasErrors() const
{
    for (const Entry& entry : m_Entries)
        if (!entry.warning)
            return true;
    return false;
}

void ShaderErrors::ClearNonSticky()
{
    // The loop header has no step because erase invalidates the erased iterator and returns the
    // next one.
    for (Entries::iterator it = m_Entries.begin(); it != m_Entries.end();)
    {
        if (it->sticky)
            ++it;
        else
            it = m_Entries.erase(it);
    }
}
} // namespace ShaderLang
