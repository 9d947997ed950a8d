// BuiltinTextures: the generators, the built-in bindings and the default-texture table.
#include "Runtime/Graphics/BuiltinTextures.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/TexEnv.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Generates the small textures that shaders sample by built-in name and those used as defaults for
// each texture dimension. InitializeBuiltinTextures makes them through MakeTexture, which runs a
// pixel generator and notes the instance ID, then publishes them through SetBuiltinTexture or the
// default table. The getters return 0 or null before that and after CleanupBuiltinTextures, which
// destroys the textures and clears the tables so that initialisation can run again.
int s_WhiteTexture = 0;
int s_HaloTexture = 0;
int s_AttenuationTexture = 0;
uint32_t s_BlackTextureID = 0;
// Indexed by texture dimension. An entry stays 0 when the device lacks that kind of texture.
uint32_t s_DefaultTextureIDs[6] = {};
uint32_t s_BuiltinTextureIDs[kBuiltinTextureParamCount] = {};
bool s_Initialized = false;
std::vector<int> s_Made; // instance IDs of everything made, for the clean-up

// Writes one pixel at `pixel` for (x, y) of a width x height image.
using PixelGenerator = void (*)(uint8_t* pixel, int x, int y, int width, int height);

// The colour is a template argument, so each solid fill is a plain function matching
// PixelGenerator.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t A> void SolidPixel(uint8_t* pixel, int, int, int, int)
{
    pixel[0] = R, pixel[1] = G, pixel[2] = B, pixel[3] = A;
}

void RampPixel(uint8_t* pixel, int x, int, int, int)
{
    // Sets all four channels to the column, so x = 200 gives 200 in each. memset keeps only the
    // low byte, so columns past 255 would start again from 0.
    std::memset(pixel, x, 4);
}

// Brightness falls with the squared distance from the centre. In a 64 x 64 image, (32, 32) gives
// 255, (48, 32) has d2 = 0.25 and gives 191, and (0, 32) gives 0. Width and height must be at
// least 2, or the half sizes used as divisors are 0.
void HaloPixel(uint8_t* pixel, int x, int y, int width, int height)
{
    const int cx = width / 2, cy = height / 2;
    const float dx = static_cast<float>(x - cx) / cx, dy = static_cast<float>(y - cy) / cy;
    const float d2 = dx * dx + dy * dy;
    // Corners reach d2 = 2, where the formula would go negative, so everything outside the circle
    // is set to 0.
    pixel[0] = d2 > 1.0f ? 0 : static_cast<uint8_t>(std::floor((1.0f - d2) * 255.0f + 0.5f));
}

void Attenuation8Pixel(uint8_t* pixel, int x, int, int width, int)
{
    // Column 512 of 1024 samples x = 0.5, where the attenuation is 0.0741, and stores 19.
    const float a = GetLightAttenuation(static_cast<float>(x) / width);
    pixel[0] = static_cast<uint8_t>(std::floor(a * 255.0f + 0.5f));
}

void Attenuation16Pixel(uint8_t* pixel, int x, int, int width, int)
{
    const float a = GetLightAttenuation(static_cast<float>(x) / width);
    const uint16_t value = static_cast<uint16_t>(std::floor(a * 65535.0f + 0.5f));
    // Copied as bytes, so the pixel address needs no 16-bit alignment. Column 512 of 1024 stores
    // 4854, far finer steps than the 8-bit version has.
    std::memcpy(pixel, &value, sizeof(value));
}

// Runs the generator over every pixel of every image, rows from y = 0.
void FillTexture(Texture2D& texture, PixelGenerator generator)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    const int bytesPerPixel = GetBytesPerPixel(texture.GetTextureFormat());
    for (int image = 0; image < texture.GetImageCount(); ++image)
    {
        // Each image starts at a multiple of the complete image size, while the pixels inside it
        // run on without row padding.
        uint8_t* pixel = texture.GetRawImageData() + static_cast<size_t>(image) * texture.GetCompleteImageSize();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
                generator(pixel, x, y, width, height);
    }
}

// T must derive from Texture2D, as FillTexture takes that type. The storage has to be allocated
// before the fill, and the settings and pixels are in place before the texture is applied. A cube
// map passes 6 images, one for each face.
template <class T> T* MakeTexture(int width, int height, TextureFormat format, int wrapMode, PixelGenerator generator,
                                  int images = 1)
{
    T* texture = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    texture->AfterLoad(kAfterLoadMadeByCode);
    texture->SetHideFlags(13);
    texture->AllocateImage(width, height, format, false, images);
    if (T::kClassID == kClassIDTexture2D)
        texture->GetSettings().m_Aniso = 0;
    texture->GetSettings().m_WrapMode = wrapMode;
    FillTexture(*texture, generator);
    texture->ApplyKeepMipMaps();
    // Keeps the ID and not the pointer, so the clean-up can look the object up again and skip one
    // that is gone.
    s_Made.push_back(texture->GetInstanceID());
    return texture;
}

Texture2D* MakeTexture2D(int width, int height, TextureFormat format, int wrapMode, PixelGenerator generator)
{
    return MakeTexture<Texture2D>(width, height, format, wrapMode, generator);
}

Texture2D* Resolve(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = LookupOrLoadObjectThreadSafe(instanceID);
    // The class is checked before the cast, so an ID that now names another kind of object gives
    // null.
    return object != nullptr && object->IsDerivedFrom(kClassIDTexture2D) ? static_cast<Texture2D*>(object) : nullptr;
}
} // namespace

// Light falloff over normalised distance: 1 at x = 0, 0.0741 at 0.5, 0.0588 at 0.64 and 0 at 1.
// Expects x >= 0, as negative values bring the divisor towards 0.
float GetLightAttenuation(float x)
{
    if (x > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64f)
        return attenuation;
    // Fades the last stretch linearly so that the light ends at exactly 0 with no visible edge. At
    // x = 0.82 the curve gives 0.0465 and the fade 0.5, so the result is 0.0233.
    return attenuation * (1.0f - (x - 0.64f) / 0.36f);
}

bool SetBuiltinTexture(const char* name, Texture& texture)
{
    int index = 0;
    if (!FindBuiltinTextureParam(name, index))
        return false;
    // Stores the ID as it is now: a texture that gets a new ID must be set again. This happens
    // even without a device, in which case the call still succeeds.
    s_BuiltinTextureIDs[index] = texture.GetTextureID();
    if (!IsGfxDevice())
        return true;
    BuiltinShaderParams& builtins = GetGfxDevice().GetBuiltinParams();
    int vector = 0;
    float* texelSize = nullptr;
    if (FindBuiltinVectorParam((std::string(name) + "_TexelSize").c_str(), vector))
    {
        builtins.SetVector(vector, texture.GetTexelSizeX(), texture.GetTexelSizeY(),
                           static_cast<float>(texture.GetGLWidth()), static_cast<float>(texture.GetGLHeight()));
        // Points into the device's own vector store, and stays null when the name has no texel
        // size parameter.
        texelSize = builtins.GetVector(vector);
    }
    // Shaders sample built-ins through the device's environments.
    if (ShaderLang::TexEnv* texEnv = builtins.GetTexEnv(index))
        texEnv->SetTexture(&texture, texelSize);
    return true;
}

uint32_t GetBuiltinTextureID(const char* name)
{
    int index = 0;
    return FindBuiltinTextureParam(name, index) ? s_BuiltinTextureIDs[index] : 0;
}

void InitializeBuiltinTextures()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    // Registered before the table is filled, so lookups made in between get 0.
    SetTexEnvDefaultTextureFunction(&GetDefaultTextureID);

    // A flat normal: decoded as 2v - 1, 127 is about 0 and 255 is 1, which points straight out of
    // the surface.
    SetBuiltinTexture("bump", *MakeTexture2D(4, 4, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<127, 127, 255, 127>));
    Texture2D* white = MakeTexture2D(4, 4, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<255, 255, 255, 255>);
    SetBuiltinTexture("white", *white);
    s_WhiteTexture = white->GetInstanceID();
    Texture2D* black = MakeTexture2D(4, 4, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<0, 0, 0, 0>);
    // One texture serves all four names, so an unset lightmap reads as zero in every channel.
    for (const char* name : {"black", "lightmap", "orvik_Lightmap", "orvik_LightmapInd"})
        SetBuiltinTexture(name, *black);
    s_BlackTextureID = black->GetTextureID();
    SetBuiltinTexture("red", *MakeTexture2D(4, 4, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<255, 0, 0, 0>));
    Texture2D* gray = MakeTexture2D(4, 4, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<127, 127, 127, 127>);
    SetBuiltinTexture("gray", *gray);
    SetBuiltinTexture("grey", *gray);
    // With 256 columns each byte value has its own column, and clamping keeps the white end from
    // blending into the black one.
    Texture2D* ramp = MakeTexture2D(256, 2, kTexFormatRGBA32, kTexWrapClamp, RampPixel);
    SetBuiltinTexture("grayscaleRamp", *ramp);
    SetBuiltinTexture("greyscaleRamp", *ramp);
    s_HaloTexture = MakeTexture2D(64, 64, kTexFormatAlpha8, kTexWrapClamp, HaloPixel)->GetInstanceID();
    const bool alpha16 = GetDeviceCaps().m_SupportsTextureFormat[kTexFormatAlpha16];
    // Format and generator must be chosen together: the 16-bit generator writes two bytes per
    // pixel and would run past the end of an 8-bit image.
    s_AttenuationTexture = MakeTexture2D(1024, 1, alpha16 ? kTexFormatAlpha16 : kTexFormatAlpha8, kTexWrapClamp,
                                         alpha16 ? Attenuation16Pixel : Attenuation8Pixel)
                               ->GetInstanceID();

    const uint32_t default2D =
        MakeTexture2D(16, 16, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<128, 128, 128, 128>)->GetTextureID();
    s_DefaultTextureIDs[kTexDim2D] = default2D;
    s_DefaultTextureIDs[kTexDimAny] = default2D;
    if (GetDeviceCaps().m_Has3DTexture)
        s_DefaultTextureIDs[kTexDim3D] =
            MakeTexture<Texture3D>(1, 1, kTexFormatRGBA32, kTexWrapRepeat, SolidPixel<128, 128, 128, 128>, 1)
                ->GetTextureID();
    if (GetDeviceCaps().m_HasCubeMap)
        s_DefaultTextureIDs[kTexDimCube] =
            MakeTexture<Cubemap>(1, 1, kTexFormatRGBA32, kTexWrapClamp, SolidPixel<128, 128, 128, 128>, 6)
                ->GetTextureID();
}

void CleanupBuiltinTextures()
{
    // Cube maps and 3D textures pass through Resolve too, being Texture2D types.
    for (int id : s_Made)
        if (Object* texture = Resolve(id))
            DestroyEngineObject(texture);
    s_Made.clear();
    s_WhiteTexture = s_HaloTexture = s_AttenuationTexture = 0;
    s_BlackTextureID = 0;
    std::fill(std::begin(s_DefaultTextureIDs), std::end(s_DefaultTextureIDs), 0u);
    std::fill(std::begin(s_BuiltinTextureIDs), std::end(s_BuiltinTextureIDs), 0u);
    // Unhooks the callback, so texture environments no longer ask an emptied table for defaults.
    SetTexEnvDefaultTextureFunction(nullptr);
    s_Initialized = false;
}

Texture2D* GetWhiteTexture()
{
    return Resolve(s_WhiteTexture);
}

Texture2D* GetHaloTexture()
{
    return Resolve(s_HaloTexture);
}

Texture2D* GetAttenuationTexture()
{
    return Resolve(s_AttenuationTexture);
}

uint32_t GetBlackTextureID()
{
    return s_BlackTextureID;
}

uint32_t GetDefaultTextureID(int dimension)
{
    // Dimensions outside the table give 0, the same answer as for a kind the device cannot make.
    return dimension >= 0 && dimension < 6 ? s_DefaultTextureIDs[dimension] : 0;
}
