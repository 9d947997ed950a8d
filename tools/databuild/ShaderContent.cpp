// ShaderContent: parsing shader text at build time and checking the names it refers to.
#include "tools/databuild/ShaderContent.h"

#include "External/shaderlang/ShaderDump.h"
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderParser.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <memory>
#include <set>

namespace
{
// 0 unvisited, 1 on the current path, 2 done.
bool HasCycleFrom(const std::string& name, const std::map<std::string, std::vector<std::string>>& graph,
                  std::map<std::string, int>& state, std::string& cycleAt)
{
    // A name not seen before starts at 0. The reference survives the recursion below, because
    // inserting into a std::map does not move its elements.
    int& mark = state[name];
    // The walk has come back to a name on its own path. With A naming B and B naming A, a start at
    // A marks both 1, meets A again and reports A.
    if (mark == 1)
    {
        cycleAt = name;
        return true;
    }
    // A finished name led to no cycle, so a fallback shared by many shaders is walked once.
    if (mark == 2)
        return false;
    mark = 1;
    const auto found = graph.find(name);
    if (found != graph.end())
        for (const std::string& next : found->second)
            if (HasCycleFrom(next, graph, state, cycleAt))
                return true;
    // Set only after everything this name refers to has proved free of cycles.
    state[name] = 2;
    return false;
}
} // namespace

bool CheckShaderSources(const std::vector<ShaderSource>& sources, std::vector<ShaderSourceInfo>& infos,
                        std::string& warnings, std::string& error)
{
    infos.clear();
    std::map<std::string, std::vector<std::string>> graph;
    for (const ShaderSource& source : sources)
    {
        ShaderLang::ShaderErrors errors;
        std::unique_ptr<ShaderLang::ParserShader> parsed(
            ShaderLang::ParseShaderText(source.m_Text.data(), source.m_Text.size(), kRendererOpenGLES20, errors));
        const std::string printed = ShaderLang::DumpShaderErrors(errors, source.m_Path);
        if (!parsed || errors.HasErrors())
        {
            error = printed.empty() ? source.m_Label + ": the shader text does not parse" : printed;
            while (!error.empty() && error.back() == '\n')
                error.pop_back();
            return false;
        }
        // Warnings are appended for each source that parses; the caller's string is not cleared
        // first.
        warnings += printed;
        ShaderSourceInfo info;
        info.m_Name = parsed->name;
        // An alias into `info`: it is filled and copied into the graph before `info` is moved
        // away.
        std::vector<std::string>& references = info.m_Shaders;
        // A shader falling back on itself only draws a warning when it loads.
        if (!parsed->fallback.empty() && parsed->fallback != parsed->name)
            references.push_back(parsed->fallback);
        for (const auto& dependency : parsed->dependencies)
            references.push_back(dependency.second);
        for (const ShaderLang::ParserSubShader* subShader : parsed->subShaders)
            for (const ShaderLang::ParserBasePass* pass : subShader->passes)
                if (pass->kind == ShaderLang::kParserPassUse)
                {
                    const std::string& name = static_cast<const ShaderLang::ParserUsePass*>(pass)->name;
                    // A UsePass name ends in the pass: "Custom/Glow/BASE" refers to shader
                    // "Custom/Glow". A name with no slash, or only a leading one, adds no
                    // reference.
                    const size_t slash = name.rfind('/');
                    if (slash != std::string::npos && slash != 0)
                        references.push_back(name.substr(0, slash));
                }
        // Sources that declare the same name share one node, which collects the references of them
        // all.
        std::vector<std::string>& edges = graph[info.m_Name];
        edges.insert(edges.end(), references.begin(), references.end());
        infos.push_back(std::move(info));
    }
    // Collected after every source is parsed, so a shader may name one that comes later in the
    // list.
    std::set<std::string> declared;
    for (const ShaderSourceInfo& info : infos)
        declared.insert(info.m_Name);
    // Each source added exactly one info, so infos[i] and sources[i] describe the same shader.
    for (size_t i = 0; i < infos.size(); ++i)
        for (const std::string& name : infos[i].m_Shaders)
            if (!declared.count(name))
            {
                error = sources[i].m_Label + ": shader \"" + name + "\" is named but no shader of the build declares it";
                return false;
            }
    // Shared by all the starting points, so what one walk has finished the next does not repeat.
    std::map<std::string, int> state;
    for (const ShaderSourceInfo& info : infos)
    {
        std::string cycleAt;
        if (HasCycleFrom(info.m_Name, graph, state, cycleAt))
        {
            error = "shader \"" + cycleAt + "\" refers back to itself through Fallback, UsePass or Dependency";
            return false;
        }
    }
    return true;
}
