// ShaderSceneSupport: shaders and materials drawn on whichever device the fixture made: a script
// mapper in its slot, shaders parsed from text and registered by their declared names (or the
// shaders and materials of a data build's Data folder), an 8 x 8 ARGB32 render surface cleared to
// blue, and a quad over it from a device vertex buffer drawn with the channels a pass returned.
//
// Threads: main thread.
#pragma once

#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/DataFolderReader.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Material;
class Shader;
class Texture2D;
struct RenderSurface;
class VBO;

class ShaderScene
{
public:
    static const int kSize = 8;

    // Needs the device; makes the surfaces and the script mapper.
    void Begin();
    // Destroys what the scene made, then the shader state built with this device.
    void End();

    // A shader parsed from text and registered under its declared name.
    Shader* AddShader(const std::string& text);
    Material* AddMaterial(Shader* shader);
    // Reads the Data folder: "mainData"'s script mapper takes the slot, and every material of
    // "sharedassets0.assets" is loaded (their shaders with them); the folder's default resources
    // load on demand.
    void LoadData(const std::string& folder);
    // A loaded material by name; null (with a failure) when there is none.
    Material* Loaded(const std::string& name);
    // A 2 x 2 RGBA texture with nearest filtering: texels bottom left, bottom right, top left,
    // top right.
    Texture2D* AddTexture(const std::array<std::array<int, 4>, 4>& texels);

    void Clear();
    // The quad over the surface with vertex colour (white, alpha) and texture coordinates 0..1.
    void DrawQuad(const ChannelAssigns* channels, float alpha = 1.0f);
    // Clears, applies pass 0 of the material and draws; the pixel at the centre.
    std::array<int, 4> DrawMaterial(Material& material);
    std::array<int, 4> Pixel(int x, int y);

private:
    RenderSurface* m_Color = nullptr;
    RenderSurface* m_Depth = nullptr;
    VBO* m_VBO = nullptr;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
    std::vector<Texture2D*> m_Textures;
    class ScriptMapper* m_Mapper = nullptr;
    DataFolderReader m_Reader;
    std::map<std::string, Material*> m_Loaded;
};

// Expects each channel of actual within 2 of expected (red, green, blue).
::testing::AssertionResult ColorNear(const std::array<int, 4>& actual, int r, int g, int b);
