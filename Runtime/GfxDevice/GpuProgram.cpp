// GpuProgram: reference counting and the cache link.
#include "Runtime/GfxDevice/GpuProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"

// A program starts with one reference, its creator's; the GL destructor gives the program back
// through the device, and only while a device exists.
GpuProgram::GpuProgram() : m_RefCount(1), m_Cached(false), m_Type(kGpuProgramTypeUnset), m_Failed(false) {}

GpuProgram::~GpuProgram() {}

GpuProgramGL::GpuProgramGL(const std::string& source) : m_Source(source), m_Programs{0, 0, 0, 0} {}

GpuProgramGL::~GpuProgramGL()
{
    if (IsGfxDevice())
        GetGfxDevice().ReleaseGpuProgram(this);
}
