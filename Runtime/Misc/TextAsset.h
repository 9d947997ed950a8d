// TextAsset: a named asset holding a text as raw bytes (not necessarily UTF-8). Scripts read it
// as a string or as bytes; MonoScript derives from it. Main thread, like every object.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"

#include <string>

class TextAsset : public NamedObject
{
    ORVIK_DECLARE_OBJECT(TextAsset, NamedObject)

    std::string m_Script;   // the text's bytes, stored unchanged
    std::string m_PathName; // the content path the text came from
    ORVIK_DECLARE_TRANSFER(TextAsset)

public:
    TextAsset(BaseAllocator* allocator, ObjectCreationMode mode);

    // Stores the bytes unchanged. The keep flag is accepted for callers that pass it: text that
    // is not UTF-8 is no longer stripped here, which lost every byte above 126.
    virtual void SetScriptText(const std::string& text, bool keep);
    void SetScript(const std::string& text) { SetScriptText(text, false); }
    void SetScriptTextUnchecked(const std::string& text) { m_Script = text; }
    // The script class a text stands for: none for a plain text asset.
    virtual std::string GetScriptClassName() const { return std::string(); }

    const std::string& GetScriptText() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

    // The text as scripts read it: the bytes up to the first zero byte; when they are not
    // valid UTF-8, only the bytes up to 126 are kept, in order.
    std::string GetTextForScripts() const;

protected:
    ~TextAsset() override {}
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUTF8(const char* bytes, size_t length);
