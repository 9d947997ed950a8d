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

// Parses every source; on success names gets each one's declared name (in source order) and
// warnings the printed warnings. On failure error holds the printed error entries or the name
// that no shader of the build declares.
bool CheckShaderSources(const std::vector<ShaderSource>& sources, std::vector<std::string>& names,
                        std::string& warnings, std::string& error);
