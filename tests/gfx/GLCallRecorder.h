// GLCallRecorder: a thin layer over the engine's GL entry-point table for tests. While one is
// alive every filled entry forwards to the real driver and records the call (its name and its
// arguments as numbers, pointers as addresses), so tests can count state changes, binds, uploads
// and draws on a real context.
//
// Threads: main thread (the context's).
#pragma once

#include <string>
#include <vector>

struct RecordedGLCall
{
    const char* m_Name; // without the "gl" prefix
    std::vector<double> m_Args;
};

class GLCallRecorder
{
public:
    // Wraps the table; only one recorder at a time.
    GLCallRecorder();
    // Restores the table.
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    void Reset() { m_Calls.clear(); }
    const std::vector<RecordedGLCall>& Calls() const { return m_Calls; }
    int Count(const std::string& name) const;
    std::vector<RecordedGLCall> CallsTo(const std::string& name) const;
    int Total() const { return static_cast<int>(m_Calls.size()); }
    // "Name(a, b, ...)" lines, for failure messages.
    std::string Describe() const;

    void Record(const char* name, std::vector<double>&& args)
    {
        m_Calls.push_back(RecordedGLCall{name, std::move(args)});
    }

private:
    std::vector<RecordedGLCall> m_Calls;
};
