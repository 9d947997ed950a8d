// The built-in resource table. Filled on the main thread at graphics start; read on the main
// thread.
#include "Runtime/Misc/BuiltinResourceManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

namespace
{
// Case kept: the persistent manager looks paths up lower-cased and maps this one to the
// resources file of the data folder.
const char* const kResourceFilePath = "Library/orvik default resources";

// A row needs no class name, since Initialize registers all of these under "Shader".
struct ShaderRow
{
    int m_FileID;
    const char* m_Name;
};

// The class is kept as text and turned into an ID at registration, when the class registry can be
// asked.
struct ResourceRow
{
    int m_FileID;
    const char* m_Name;
    const char* m_ClassName;
};

// The order of rows is free, because Initialize sorts the finished table. The file IDs are not:
// each must be the ID under which the object is stored in the resources file, so rows must not be
// renumbered to close the gaps.
const ShaderRow kShaders[] = {
    {1, "Normal-DiffuseFast.shader"},
    {2, "Normal-Bumped.shader"},
    {3, "Normal-Glossy.shader"},
    {4, "Normal-BumpSpec.shader"},
    {5, "Normal-DiffuseDetail.shader"},
    {6, "Normal-VertexLit.shader"},
    {7, "Normal-Diffuse.shader"},
    {8, "Normal-Parallax.shader"},
    {9, "Normal-ParallaxSpec.shader"},
    {10, "Illumin-Diffuse.shader"},
    {11, "Illumin-Bumped.shader"},
    {12, "Illumin-Glossy.shader"},
    {13, "Illumin-BumpSpec.shader"},
    {14, "Illumin-VertexLit.shader"},
    {15, "Illumin-Parallax.shader"},
    {16, "Illumin-ParallaxSpec.shader"},
    {20, "Reflect-Diffuse.shader"},
    {21, "Reflect-Bumped.shader"},
    {22, "Reflect-Glossy.shader"},
    {23, "Reflect-BumpSpec.shader"},
    {24, "Reflect-VertexLit.shader"},
    {25, "Reflect-BumpNolight.shader"},
    {26, "Reflect-BumpVertexLit.shader"},
    {27, "Reflect-Parallax.shader"},
    {28, "Reflect-ParallaxSpec.shader"},
    {30, "Alpha-Diffuse.shader"},
    {31, "Alpha-Bumped.shader"},
    {32, "Alpha-Glossy.shader"},
    {33, "Alpha-BumpSpec.shader"},
    {34, "Alpha-VertexLit.shader"},
    {35, "Alpha-Parallax.shader"},
    {36, "Alpha-ParallaxSpec.shader"},
    {50, "AlphaTest-VertexLit.shader"},
    {51, "AlphaTest-Diffuse.shader"},
    {52, "AlphaTest-Bumped.shader"},
    {53, "AlphaTest-Glossy.shader"},
    {54, "AlphaTest-BumpSpec.shader"},
    {60, "Shadow-ScreenBlur.shader"},
    {61, "Camera-DepthTexture.shader"},
    {62, "Camera-DepthNormalTexture.shader"},
    {63, "Internal-PrePassLighting.shader"},
    {64, "Internal-PrePassCollectShadows.shader"},
    {65, "Internal-CombineDepthNormals.shader"},
    {66, "Internal-BlitCopy.shader"},
    {100, "Decal.shader"},
    {101, "Flare.shader"},
    {102, "Internal-Flare.shader"},
    {103, "skybox cubed.shader"},
    {104, "skybox.shader"},
    {105, "Internal-Halo.shader"},
    {200, "Particle Add.shader"},
    {201, "Particle AddMultiply.shader"},
    {202, "Particle AddSmooth.shader"},
    {203, "Particle Alpha Blend.shader"},
    {205, "Particle Multiply.shader"},
    {206, "Particle MultiplyDouble.shader"},
    {207, "Particle Premultiply Blend.shader"},
    {208, "Particle VertexLit Blended.shader"},
    {9000, "Internal-GUITextureClip.shader"},
    {9001, "Internal-GUITextureClipText.shader"},
    {9002, "Internal-GUITexture.shader"},
    {9003, "Internal-GUITextureBlit.shader"},
    {9004, "Internal-GUITextureText.shader"},
    {10101, "Font.shader"},
};

// A name may appear once per class: "Arial.ttf" stands for a texture, a material and a font with
// three different file IDs. The name is matched whole, so the "GameSkin/" part belongs to the key.
const ResourceRow kResources[] = {
    {10001, "Soft.psd", "Texture2D"},
    {10103, "Arial.ttf", "Texture2D"},
    {10300, "Default-Particle.psd", "Texture2D"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {10100, "Arial.ttf", "Material"},
    {10301, "Default-Particle.mat", "Material"},
    {10302, "Default-Diffuse.mat", "Material"},
    {10102, "Arial.ttf", "Font"},
    {10200, "Sphere.fbx", "Mesh"},
    {10202, "Cube.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
    {13003, "GraphBehaviour", "MonoScript"},
    {13004, "TriggerDummy", "MonoScript"},
};

// Byte-wise by name, then by class ID.
bool ResourceLess(const BuiltinResourceManager::Resource& left, const BuiltinResourceManager::Resource& right)
{
    // The class ID decides only between equal names. Bytes are compared, so capitals come before
    // small letters and "Plane.fbx" sorts ahead of "skybox.shader". Sorting and searching must
    // both use this order, or the binary search misses rows.
    const int order = std::strcmp(left.m_Name, right.m_Name);
    return order != 0 ? order < 0 : left.m_ClassID < right.m_ClassID;
}
} // namespace

void BuiltinResourceManager::Initialize()
{
    // Has to come before the registrations, which turn this path and each file ID into an instance
    // ID.
    m_ResourcePath = kResourceFilePath;
    // Makes a repeated call rebuild the table instead of doubling its rows.
    m_Resources.clear();
    for (const ShaderRow& row : kShaders)
        RegisterShader(row.m_FileID, row.m_Name, row.m_Name);
    for (const ResourceRow& row : kResources)
        RegisterResource(row.m_FileID, row.m_Name, row.m_ClassName);
    // Comes last, since registering only appends and lookups rely on sorted rows.
    SortResources();
}

void BuiltinResourceManager::RegisterResource(int fileID, const char* name, const char* className)
{
    Resource resource;
    resource.m_Name = name;
    // An unknown class name gives -1 and the row is still added; FindRow keeps lookups away from
    // it.
    resource.m_ClassID = ClassNameToIdCStr(className);
    resource.m_FileID = fileID;
    // Without a persistent manager the row keeps ID 0 and its lookups report the failed load.
    PersistentManager* manager = GetPersistentManagerPtr();
    // The ID is worked out from the path set at this moment, so a later SetResourcePath affects
    // only rows registered after it. Nothing is loaded here; the object is fetched when a lookup
    // dereferences the ID.
    resource.m_InstanceID = manager ? manager->GetInstanceIDFromPathAndFileID(m_ResourcePath, fileID) : 0;
    m_Resources.push_back(resource);
}

void BuiltinResourceManager::RegisterShader(int fileID, const char* name, const char* shaderDisplayName)
{
    RegisterResource(fileID, name, "Shader");
}

void BuiltinResourceManager::SortResources()
{
    // The sort is not stable: two rows with the same name and class may end up in either order,
    // and a lookup would return whichever comes first.
    std::sort(m_Resources.begin(), m_Resources.end(), ResourceLess);
}

// Binary search for the exact pair of name and class. It must not run between a registration and
// the next sort. The returned pointer points into the vector, so it is good only until rows are
// added, sorted or cleared.
const BuiltinResourceManager::Resource* BuiltinResourceManager::FindRow(int classID, const std::string& name) const
{
    // Rows of unregistered classes carry -1; a lookup with -1 must not reach them.
    if (classID == kClassIDNone)
        return nullptr;
    // Only the two fields ResourceLess reads are set; the file and instance IDs stay unset. The
    // name is borrowed from the caller's string, which outlives this call.
    Resource key;
    key.m_Name = name.c_str();
    key.m_ClassID = classID;
    std::vector<Resource>::const_iterator found =
        std::lower_bound(m_Resources.begin(), m_Resources.end(), key, ResourceLess);
    // The search gives the first row not less than the key, which may be a later one. In the full
    // table "Zzz" lands on "skybox cubed.shader", as small letters follow capitals; the key is
    // less than that row, so the answer is null.
    if (found == m_Resources.end() || ResourceLess(key, *found))
        return nullptr;
    return &*found;
}

namespace
{
// The row's object when it loads and is of the class.
Object* LoadRow(const BuiltinResourceManager::Resource& row, int classID)
{
    // The row's class is only what the table states, so the loaded object is tested as well. A
    // derived class passes here, although FindRow accepts no class but the row's own.
    Object* object = DereferenceInstanceId(row.m_InstanceID);
    return object && object->IsDerivedFrom(classID) ? object : nullptr;
}
} // namespace

Object* BuiltinResourceManager::GetResource(int classID, const std::string& name)
{
    const Resource* row = FindRow(classID, name);
    // An unknown pair is an ordinary answer and stays silent; only a row that exists but yields no
    // object is reported below.
    if (!row)
        return nullptr;
    if (Object* object = LoadRow(*row, classID))
        return object;
    // The failure is not remembered, so each further call for the same row tries again and logs
    // again.
    ErrorString(std::string("The resource ") + row->m_Name + " could not be loaded from the resource file!");
    return nullptr;
}

Object* BuiltinResourceManager::FindResource(int classID, const std::string& name)
{
    const Resource* row = FindRow(classID, name);
    // Goes through the same two steps as GetResource, so both give the same object for the same
    // key and differ only in the message.
    return row ? LoadRow(*row, classID) : nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // Built on the first call and empty until Initialize runs; a lookup before that finds no row
    // and returns null without an error.
    static BuiltinResourceManager s_Manager;
    return s_Manager;
}
