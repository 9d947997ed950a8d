// ShaderContent: the data build's checks of shader text: each shader parses without errors, and
// every Fallback, UsePass and Dependency names a shader of the same build, without cycles.
//
// Threads: the data build's (one thread).
#pragma once

#include <map>
#include <string>
#include <vector>

struct ShaderSource
{
    std::string m_Label; // the content object, for messages
    std::string m_Path;  // the text's file, as messages name it
    std::string m_Text;
};

// What a source declares and names.
struct ShaderSourceInfo
{
    std::string m_Name;                // the declared name
    std::vector<std::string> m_Shaders; // the shaders its Fallback, UsePass and Dependency name
};

// Parses every source; on success infos gets each one's declared and named shaders (in source
// order) and warnings the printed warnings. On failure error holds the printed error entries,
// the name that no shader of the build declares or the name a cycle runs through.
bool CheckShaderSources(const std::vector<ShaderSource>& sources, std::vector<ShaderSourceInfo>& infos,
                        std::string& warnings, std::string& error);
