// The key-name table. Built once; read-only afterwards, any thread.
#include "Runtime/Input/KeyNames.h"

#include <map>

namespace
{
// Both directions of the lookup. The name map is derived from the code map at the end of the
// constructor, so a key added to the first is found in the second too.
struct KeyNameTables
{
    std::map<int, std::string> m_KeyToName;
    std::map<std::string, int> m_NameToKey;

    KeyNameTables()
    {
        // Keys whose names follow no pattern; the loops below generate the rest. The code ranges
        // do not overlap, so no assignment replaces an earlier name.
        static const struct
        {
            int m_Code;
            const char* m_Name;
        } kNamedKeys[] = {
            {8, "backspace"},      {9, "tab"},           {12, "clear"},        {13, "return"},      {19, "pause"},
            {27, "escape"},        {32, "space"},        {127, "delete"},      {266, "[.]"},        {267, "[/]"},
            {268, "[*]"},          {269, "[-]"},         {270, "[+]"},         {271, "enter"},      {272, "equals"},
            {273, "up"},           {274, "down"},        {275, "right"},       {276, "left"},       {277, "insert"},
            {278, "home"},         {279, "end"},         {280, "page up"},     {281, "page down"},  {300, "numlock"},
            {301, "caps lock"},    {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"},
            {306, "left ctrl"},    {307, "right alt"},   {308, "left alt"},    {309, "right cmd"},  {310, "left cmd"},
            {311, "left super"},   {312, "right super"}, {313, "alt gr"},      {314, "compose"},    {315, "help"},
            {316, "print screen"}, {317, "sys req"},     {318, "break"},       {319, "menu"},       {320, "power"},
            {321, "euro"},         {322, "undo"},
        };
        for (const auto& key : kNamedKeys)
            m_KeyToName[key.m_Code] = key.m_Name;

        // Printable ASCII keys are named by their character; 37 ('%') has no key.
        for (int code = 33; code <= 64; ++code)
        {
            if (code != 37)
                m_KeyToName[code] = std::string(1, static_cast<char>(code));
        }
        // Starts after the capital letters: 65 to 90 have no entry, so "a" is key 97 while "A" is
        // not a key name.
        for (int code = 91; code <= 122; ++code)
            m_KeyToName[code] = std::string(1, static_cast<char>(code));

        for (int i = 0; i <= 95; ++i)
            m_KeyToName[160 + i] = "world " + std::to_string(i);
        // The brackets keep these apart from the plain digits above: "5" is 53 and "[5]" is 261.
        for (int i = 0; i <= 9; ++i)
            m_KeyToName[256 + i] = "[" + std::to_string(i) + "]";
        // Counts from 1, so "f1" is 282, right after "page down", and "f15" is 296.
        for (int i = 1; i <= 15; ++i)
            m_KeyToName[281 + i] = "f" + std::to_string(i);
        for (int i = 0; i <= 6; ++i)
            m_KeyToName[kMouseButtonKeyCode + i] = "mouse " + std::to_string(i);
        for (int joystick = 0; joystick < kJoystickCount; ++joystick)
        {
            for (int button = 0; button < kJoystickButtonCount; ++button)
            {
                // Each joystick has a block of kJoystickButtonCount consecutive codes, with
                // joystick 0 first. Its names carry no number, so "joystick 1 button 0" belongs to
                // the second block.
                const int code = kJoystickButtonKeyCode + kJoystickButtonCount * joystick + button;
                m_KeyToName[code] = joystick == 0
                                        ? "joystick button " + std::to_string(button)
                                        : "joystick " + std::to_string(joystick) + " button " + std::to_string(button);
            }
        }

        // insert would keep the lower code if two keys shared a name, since the map is walked in
        // ascending order.
        for (const auto& entry : m_KeyToName)
            m_NameToKey.insert(std::make_pair(entry.second, entry.first));
    }
};

const KeyNameTables& GetKeyNameTables()
{
    // A function-local static is built on the first call, and C++ makes other threads wait until
    // that is done.
    static const KeyNameTables s_Tables;
    return s_Tables;
}
} // namespace

// Forces the build at a moment the caller chooses, so that later lookups merely read.
void BuildKeyNameTables()
{
    GetKeyNameTables();
}

// Matches the exact spelling, case included. 0 means not found and cannot be confused with a key,
// as no entry has that code.
int KeyNameToKeyCode(const std::string& name)
{
    const std::map<std::string, int>& names = GetKeyNameTables().m_NameToKey;
    std::map<std::string, int>::const_iterator it = names.find(name);
    return it != names.end() ? it->second : 0;
}

const std::string& KeyCodeToName(int keyCode)
{
    // Static because the function returns a reference, which must stay valid after the call for a
    // code without a name.
    static const std::string s_NoName;
    const std::map<int, std::string>& codes = GetKeyNameTables().m_KeyToName;
    std::map<int, std::string>::const_iterator it = codes.find(keyCode);
    return it != codes.end() ? it->second : s_NoName;
}
