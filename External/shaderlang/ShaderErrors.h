// ShaderLang::ShaderErrors: the messages of one shader's last parse and build, ordered by line and
// then message. An entry with the same line and message as one already present is not added again
// (whatever its flags). Sticky entries outlive ClearNonSticky, which each parse starts with.
//
// Threads: main thread only.
#pragma once

#include <set>
#include <string>

namespace ShaderLang
{
class ShaderErrors
{
public:
    struct Entry
    {
        std::string message;
        int line; // -1: none
        bool warning;
        bool sticky;

        bool operator<(const Entry& other) const
        {
            if (line != other.line)
                return line < other.line;
            return message < other.message;
        }
    };
    typedef std::set<Entry> Entries;

    void Add(const std::string& message, int line, bool warning, bool sticky = false);
    // True when any entry is an error rather than a warning.
    bool HasErrors() const;
    void ClearNonSticky();
    void Clear() { m_Entries.clear(); }

    const Entries& GetEntries() const { return m_Entries; }
    bool IsEmpty() const { return m_Entries.empty(); }

private:
    Entries m_Entries;
};
} // namespace ShaderLang
