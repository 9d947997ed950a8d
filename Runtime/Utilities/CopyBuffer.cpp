// The process-wide copy buffer. Main thread only.
#include "Runtime/Utilities/CopyBuffer.h"

namespace
{
// Made on first use so that static constructors elsewhere may already call in.
std::string& CopyBufferStorage()
{
    static std::string s_CopyBuffer;
    return s_CopyBuffer;
}
} // namespace

std::string GetCopyBuffer()
{
    return CopyBufferStorage();
}

void SetCopyBuffer(const std::string& text)
{
    CopyBufferStorage() = text;
}
