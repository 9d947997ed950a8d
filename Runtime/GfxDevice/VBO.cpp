// VBO: the registry.
#include "Runtime/GfxDevice/VBO.h"

namespace
{
VBO* s_First = nullptr;
VBO* s_Last = nullptr;
int s_Count = 0;
} // namespace

VBO::VBO() : m_Mapped(false), m_Skinned(false), m_Usage(kVBOUsageNormal), m_Prev(s_Last), m_Next(nullptr)
{
    if (s_Last)
        s_Last->m_Next = this;
    else
        s_First = this;
    s_Last = this;
    ++s_Count;
}

// A missing neighbour means this buffer was an end of the list, so s_First or s_Last is moved
// instead.
VBO::~VBO()
{
    (m_Prev ? m_Prev->m_Next : s_First) = m_Next;
    (m_Next ? m_Next->m_Prev : s_Last) = m_Prev;
    --s_Count;
}

void RecreateAllVBOs()
{
    // m_Next is read after Recreate returns, so Recreate must not destroy the buffer.
    for (VBO* vbo = s_First; vbo; vbo = vbo->m_Next)
        vbo->Recreate();
}

int GetRegisteredVBOCount()
{
    return s_Count;
}
