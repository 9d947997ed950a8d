// Test helper: records every console text (opening the console) while it lives, then restores
// the previous sink and console state. Main thread.
#pragma once

#include "Runtime/Utilities/LogAssert.h"

#include <string>
#include <vector>

class ConsoleCapture
{
public:
    ConsoleCapture() : m_PreviousSink(GetConsoleSink()), m_WasOpen(IsConsoleOpen())
    {
        Texts().clear();
        OpenConsole();
        SetConsoleSink(Record);
    }
    ~ConsoleCapture()
    {
        SetConsoleSink(m_PreviousSink);
        if (!m_WasOpen)
            ResetConsoleForTests();
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    struct Entry
    {
        std::string text;
        int level;
    };

    // The entries written since the last call, oldest first.
    std::vector<Entry> TakeEntries()
    {
        std::vector<Entry> entries;
        entries.swap(Texts());
        return entries;
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> texts;
        for (Entry& entry : TakeEntries())
            texts.push_back(std::move(entry.text));
        return texts;
    }
    // The texts written since the last call, run together as the console shows them.
    std::string TakeText()
    {
        std::string text;
        for (const std::string& piece : Take())
            text += piece;
        return text;
    }

private:
    static void Record(const char* text, int level) { Texts().push_back(Entry{text, level}); }
    static std::vector<Entry>& Texts()
    {
        static std::vector<Entry> s_Texts;
        return s_Texts;
    }

    ConsoleSink m_PreviousSink;
    bool m_WasOpen;
};
