// GpuProgram: a shared, reference-counted program made from one program text (GpuPrograms.h
// keeps the cache). GpuProgramGL adds the text and GL object slots for the GL devices.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <string>

class ChannelAssigns;
class GpuProgramParameters;
namespace ShaderLang
{
class PropertySheet;
}

// Program types; the ES 2.0 device runs only GLSL ones.
const int kGpuProgramTypeUnset = -1;
const int kGpuProgramGLSL = 9;

class GpuProgram
{
public:
    typedef std::map<std::string, GpuProgram*> Cache;

    GpuProgram();
    virtual ~GpuProgram();

    virtual void ApplyGpuProgram(const ShaderLang::PropertySheet* properties) = 0;
    // The vertex inputs the program reads, when it decides them itself.
    virtual const ChannelAssigns* GetChannels() const { return nullptr; }
    virtual const GpuProgramParameters* GetParams() const { return nullptr; }

    int GetType() const { return m_Type; }
    bool IsFailed() const { return m_Failed; }
    int GetRefCount() const { return m_RefCount; }
    void AddRef() { ++m_RefCount; }
    // Drops a reference; the last one removes the cache entry and deletes the program.
    void Release();
    void SetCacheEntry(Cache::iterator entry, bool cached)
    {
        m_CacheEntry = entry;
        m_Cached = cached;
    }

protected:
    int m_RefCount;
    Cache::iterator m_CacheEntry;
    bool m_Cached;
    int m_Type;
    bool m_Failed;
};

class GpuProgramGL : public GpuProgram
{
public:
    explicit GpuProgramGL(const std::string& source);
    ~GpuProgramGL() override;

    const std::string& GetSource() const { return m_Source; }

protected:
    std::string m_Source;
    unsigned m_Programs[4]; // GL program objects, one per fog variant on GLSL
};
