// UTF-8 to UTF-16 conversion and UTF16String, a view of (or owned copy of) UTF-16 code
// units. The conversion functions are reentrant and may run on any thread; a UTF16String
// belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Converts UTF-8 to UTF-16, leniently: a sequence cut off by the end of the input ends
// the conversion successfully with the units before it; an ill-formed sequence (stray
// continuation byte, lead byte above 0xF4, overlong form, encoded surrogate, value above
// U+10FFFF) fails the whole conversion with outputLength 0. Code points from U+10000 are
// written as surrogate pairs. `output` must hold at least sourceLength units, which is
// always enough.
bool ConvertUTF8ToUTF16(const char* source, int sourceLength, uint16_t* output, int& outputLength);

// The same with an explicit output capacity: the conversion stops (successfully) before
// the first code point whose units do not fit.
bool ConvertUTF8ToUTF16(const char* source, int sourceLength, uint16_t* output, int outputCapacity, int& outputLength);

// Converts a whole engine string; `output` is resized to the units produced (empty on failure).
bool ConvertStringToUTF16(const std::string& source, std::vector<uint16_t>& output);

// UTF-16 text as (units, length). Made from existing units it is a view (no copy; the
// units must outlive it); a copy always owns its units.
class UTF16String
{
public:
    UTF16String() : m_Text(nullptr), m_Length(0), m_Owns(false) {}
    // A null source or a length of 0 or less gives an empty view.
    UTF16String(const uint16_t* units, int length);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool Owns() const { return m_Owns; }

private:
    void CopyFrom(const UTF16String& other);
    void Release();

    const uint16_t* m_Text;
    int m_Length; // in code units
    bool m_Owns;
};
