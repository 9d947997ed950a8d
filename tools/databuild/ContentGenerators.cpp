// The generator table. Add a generator here: one function and one row.
#include "tools/databuild/ContentGenerators.h"

#include "tools/databuild/MeshGenerators.h"

#include <cstdint>

using json = nlohmann::ordered_json;

namespace
{
// {"field": name, "count": n} gives the field [0, 1, ..., n - 1]: exercises the plumbing.
const uint64_t kMaxCount = 1 << 20;

bool GenerateTestSequence(const json& arguments, json& fields, std::string& error)
{
    if (!arguments.is_object() || !arguments.value("field", json()).is_string() ||
        !arguments.value("count", json()).is_number_unsigned() || arguments.size() != 2)
    {
        error = "expected the arguments {\"field\": name, \"count\": n}";
        return false;
    }
    const uint64_t count = arguments["count"].get<uint64_t>();
    if (count > kMaxCount)
    {
        error = "the count is above " + std::to_string(kMaxCount);
        return false;
    }
    json sequence = json::array();
    for (uint64_t i = 0; i < count; ++i)
        sequence.push_back(i);
    fields = {{arguments["field"].get<std::string>(), sequence}};
    return true;
}

struct NamedGenerator
{
    const char* m_Name;
    ContentGenerator m_Function;
};

const NamedGenerator kGenerators[] = {
    {"TestSequence", &GenerateTestSequence}, {"Box", &GenerateBoxMesh},           {"Sphere", &GenerateSphereMesh},
    {"Capsule", &GenerateCapsuleMesh},       {"Cylinder", &GenerateCylinderMesh}, {"Plane", &GeneratePlaneMesh},
    {"Track", &GenerateTrackMesh},
};
} // namespace

ContentGenerator FindContentGenerator(const std::string& name)
{
    for (const NamedGenerator& generator : kGenerators)
    {
        if (name == generator.m_Name)
            return generator.m_Function;
    }
    return nullptr;
}
