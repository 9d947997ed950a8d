// ScriptMapper: the global table from shader names to shaders (manager slot 4). Scripts find
// shaders by name through it, the shader builder resolves UsePass, Fallback and Dependency names
// with it, and old names of built-in shaders are translated to their current ones. Main thread.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <map>
#include <string>

class Shader;
namespace ShaderLang
{
class IntShader;
}

// References ordered by instance ID (comparing never loads).
struct ShaderPPtrLess
{
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

// The serialized table: a "NameToObjectMap" record holding the one map.
struct NameToObjectMap
{
    std::map<PPtr<Shader>, std::string, ShaderPPtrLess> m_ObjectToName;

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    }
};

class ScriptMapper : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(ScriptMapper, GlobalGameManager)
    ORVIK_DECLARE_TRANSFER(ScriptMapper)

public:
    ScriptMapper(BaseAllocator* allocator, ObjectCreationMode mode);

    bool IsLeafForUnusedAssetScan() const override { return true; }

    void AddShader(Shader* shader, const std::string& name);
    // Removes every entry of the shader; true when the name map shrank.
    bool RemoveShader(Shader& shader);
    // The shader registered under name (the last one not hidden wins), else under the current
    // name of an old built-in name; null when none.
    Shader* LookupShader(const std::string& name) const;
    // The parsed form of the named shader for the builder, parsing it first when it needs it.
    // Null (instanceID 0) when not found; null with its ID for a shader whose parse is under way.
    ShaderLang::IntShader* FindShaderLangShader(const std::string& name, int& instanceID);

    const std::map<PPtr<Shader>, std::string, ShaderPPtrLess>& GetShaders() const { return m_Shaders.m_ObjectToName; }

protected:
    ~ScriptMapper() override {}

private:
    Shader* LookupExact(const std::string& name) const;
    void RebuildNameMap();

    NameToObjectMap m_Shaders;
    std::multimap<std::string, PPtr<Shader>> m_NameToObject;
};

ScriptMapper& GetScriptMapper();
ScriptMapper* GetScriptMapperIfExists();
