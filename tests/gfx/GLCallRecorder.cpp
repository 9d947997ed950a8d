// GLCallRecorder: one forwarding function per entry point, made from the table's lists.
#include "tests/gfx/GLCallRecorder.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"

#include <cstdint>
#include <sstream>
#include <type_traits>

namespace
{
// The table as it was before wrapping. Forwarders call through this copy, because going through
// the live table would bring them back to themselves.
GLESEntryPoints s_Original;
// Null while no recorder is alive; a forwarder called then only forwards.
GLCallRecorder* s_Active = nullptr;

// A double holds integers exactly up to 2 to the 53rd, so GL names, enums and sizes compare equal
// after the conversion.
template <typename T> double ToArg(T value)
{
    if constexpr (std::is_pointer<T>::value)
        return static_cast<double>(reinterpret_cast<uintptr_t>(value));
    else
        return static_cast<double>(value);
}

// Keyed on the member pointer as well as its type, so two entry points with the same signature
// still get their own Call and s_Name.
template <typename Function, Function Member> struct Forwarder;
template <typename R, typename... A, R (GL_APIENTRY* GLESEntryPoints::*Member)(A...)>
struct Forwarder<R (GL_APIENTRY* GLESEntryPoints::*)(A...), Member>
{
    static inline const char* s_Name = "";
    static R GL_APIENTRY Call(A... args)
    {
        if (s_Active)
            s_Active->Record(s_Name, std::vector<double>{ToArg(args)...});
        return (s_Original.*Member)(args...);
    }
};
} // namespace

GLCallRecorder::GLCallRecorder()
{
    GLESEntryPoints& gl = GetGLES();
    // Copied before any entry is replaced. With a second recorder alive the copy would hold the
    // wrappers, and each call would recurse without end.
    s_Original = gl;
    s_Active = this;
// Null entries stay null, so code that tests whether an entry point exists gets the same answer as
// without the recorder.
#define ORVIK_WRAP(ret, name, params)                                                                                  \
    if (gl.name)                                                                                                       \
    {                                                                                                                  \
        typedef Forwarder<decltype(&GLESEntryPoints::name), &GLESEntryPoints::name> Wrapper;                           \
        Wrapper::s_Name = #name;                                                                                       \
        gl.name = &Wrapper::Call;                                                                                      \
    }
    ORVIK_GLES_ALL_ENTRY_POINTS(ORVIK_WRAP)
#undef ORVIK_WRAP
}

GLCallRecorder::~GLCallRecorder()
{
    // The whole table is put back, so any entry changed during the recorder's life is lost too.
    GetGLES() = s_Original;
    s_Active = nullptr;
}

int GLCallRecorder::Count(const std::string& name) const
{
    int count = 0;
    for (const RecordedGLCall& call : m_Calls)
        count += name == call.m_Name;
    return count;
}

std::vector<RecordedGLCall> GLCallRecorder::CallsTo(const std::string& name) const
{
    std::vector<RecordedGLCall> calls;
    for (const RecordedGLCall& call : m_Calls)
        if (name == call.m_Name)
            calls.push_back(call);
    return calls;
}

std::string GLCallRecorder::Describe() const
{
    std::ostringstream out;
    for (const RecordedGLCall& call : m_Calls)
    {
        out << call.m_Name << "(";
        for (size_t i = 0; i < call.m_Args.size(); ++i)
            out << (i ? ", " : "") << call.m_Args[i];
        out << ")\n";
    }
    return out.str();
}
