// TextMesh: shows a string as geometry in the scene. It owns a private mesh with one quad per
// character, built by TextMeshBuilder from its text, font and layout settings, and hands that
// mesh to its game object's MeshRenderer. The mesh is rebuilt at once whenever a setting
// changes, when the component is loaded or activated, and when a font changes at run time.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <cstdint>
#include <string>

class Font;
class Mesh;

class TextMesh : public Component
{
    ORVIK_DECLARE_OBJECT(TextMesh, Component)

    std::string m_Text; // UTF-8
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;    // 0..8, row-major from the upper left
    int16_t m_Alignment = 0; // 0 left, 1 centre, 2 right
    float m_TabSize = 4.0f;  // in space widths
    int m_FontSize = 0;      // 0: the font's own
    int m_FontStyle = 0;
    PPtr<Font> m_Font; // none: the built-in "Arial.ttf"
    ORVIK_DECLARE_TRANSFER(TextMesh)

public:
    TextMesh(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    // Each setter stores and rebuilds only when the value differs (floats exactly, the 16-bit
    // settings after narrowing the argument).
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    Font* GetFont() const;
    PPtr<Font> GetFontReference() const { return m_Font; }
    void SetFont(PPtr<Font> font);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float value);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float value);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float value);
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int value);
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int value);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float value);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int value);
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int value);

    // The private mesh, made on first ask.
    Mesh* GetMesh();
    // Gives the private mesh to the game object's MeshRenderer when the component is active.
    void AttachMeshToRenderer();
    void RebuildMesh();
    // How many times the mesh was built (for tests and tools).
    int GetRebuildCount() const { return m_RebuildCount; }

protected:
    ~TextMesh() override;

private:
    PPtr<Mesh> m_Mesh;
    int m_RebuildCount = 0;
};
