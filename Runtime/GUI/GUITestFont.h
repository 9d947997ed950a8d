// A table font for the GUI layout tests: every printable ASCII glyph is 10 pixels wide (quad
// 10 x 10), the space 5, line spacing 12. Destroyed with the holder.
#pragma once

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"

class GUITestFont
{
public:
    static constexpr float kLineHeight = 12.0f;

    GUITestFont()
    {
        RegisterEngineClassesForTests();
        m_Font = static_cast<Font*>(CreateObjectFromClassId(kClassIDFont, 0, nullptr, kCreateObjectDefault));
        m_Font->Reset();
        m_Font->m_GridFont = false;
        m_Font->m_LineSpacing = kLineHeight;
        for (uint32_t c = 33; c < 127; ++c)
            m_Font->m_CharacterRects.push_back(Glyph(c, 10.0f));
        m_Font->m_CharacterRects.push_back(Glyph(32, 5.0f));
        m_Font->AfterLoad(kAfterLoadFromFile);
    }
    ~GUITestFont() { DestroyEngineObject(m_Font); }
    GUITestFont(const GUITestFont&) = delete;
    GUITestFont& operator=(const GUITestFont&) = delete;

    Font& Get() const { return *m_Font; }

private:
    static CharacterInfo Glyph(uint32_t index, float width)
    {
        CharacterInfo info;
        info.index = index;
        info.width = width;
        info.vert = Rectf(0.0f, 0.0f, width, -10.0f);
        info.uv = Rectf(0.0f, 0.0f, 0.1f, 0.1f);
        return info;
    }

    Font* m_Font;
};
