// Test support for the settings managers: FieldAssigner sets named fields through a class's own
// Transfer, the way a read from stored data would, so tests can start from "stored" values that
// the public API never produces. Nested records are addressed as "Outer.inner". Test binaries only.
#pragma once

#include <map>
#include <string>
#include <type_traits>
#include <vector>

struct FieldAssigner
{
    std::map<std::string, int> m_Ints;
    std::map<std::string, float> m_Floats;
    std::map<std::string, bool> m_Bools;
    std::map<std::string, std::string> m_Strings;
    std::map<std::string, std::vector<std::string>> m_StringLists;

    template <class T> void Transfer(T& value, const char* name, int metaFlags = 0)
    {
        const std::string path = m_Prefix + name;
        if constexpr (std::is_same<T, bool>::value)
            Assign(m_Bools, path, value);
        else if constexpr (std::is_same<T, int>::value)
            Assign(m_Ints, path, value);
        else if constexpr (std::is_same<T, float>::value)
            Assign(m_Floats, path, value);
        else if constexpr (std::is_same<T, std::string>::value)
            Assign(m_Strings, path, value);
        else if constexpr (std::is_same<T, std::vector<std::string>>::value)
            Assign(m_StringLists, path, value);
        else
        {
            const std::string outer = m_Prefix;
            m_Prefix = path + ".";
            value.Transfer(*this);
            m_Prefix = outer;
        }
    }
    void Align() {}
    bool IsReading() const { return true; }

private:
    template <class T> static void Assign(const std::map<std::string, T>& values, const std::string& path, T& field)
    {
        typename std::map<std::string, T>::const_iterator it = values.find(path);
        if (it != values.end())
            field = it->second;
    }

    std::string m_Prefix;
};
