// Texture: the abstract object behind every sampled image. It owns a device texture ID (drawn at
// construction, never changed), the sampling settings and the texture users (the texture
// environments that sample it, which take its mip bias). Around it: the process-wide
// anisotropic-filtering mode and master texture limit, and the reload of every texture when the
// device lost its resources.
//
// Threads: main thread, except construction (the loading thread makes textures too).
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/TextureSettings.h"

#include <cstdint>
#include <vector>

class ImageReference;
class Texture;

// What samples a texture: it takes the texture's mip bias when the settings are applied and
// forgets the texture when it is destroyed.
class TextureUser
{
public:
    virtual void SetMipBias(float bias) = 0;
    virtual void OnTextureDestroyed(Texture& texture) = 0;

protected:
    ~TextureUser() = default;
};

class Texture : public NamedObject
{
    ORVIK_DECLARE_OBJECT(Texture, NamedObject)

public:
    Texture(BaseAllocator* allocator, ObjectCreationMode mode);

    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    bool IsLeafForUnusedAssetScan() const override { return true; }

    // 2 (2D), 3 (3D), 4 (cube): a TextureDimension.
    virtual int GetDimension() const = 0;
    // Copies the pixels of image imageIndex into destination, picking and scaling a mip level.
    virtual bool ExtractImage(const ImageReference& destination, int imageIndex) = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual uint32_t GetUnscaledTextureID() const { return m_TextureID; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    // Sends the sampling settings to the device, then the mip bias to every user.
    virtual void ApplySettings();
    virtual bool HasMipMap() const { return false; }
    virtual void ReuploadToDevice() = 0;

    uint32_t GetTextureID() const { return m_TextureID; }
    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureSettings& GetSettings() { return m_TextureSettings; }

    // Each stores and applies only a changed value; the bias always applies. Filter modes are
    // clamped to 0..2 and wrap modes to 0..1, as loading does.
    void SetFilterMode(int mode);
    void SetAnisoLevel(int level);
    void SetWrapMode(int mode);
    void SetMipMapBias(float bias);

    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    void SetUVScale(float u, float v)
    {
        m_UVScaleX = u;
        m_UVScaleY = v;
    }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    void AddUser(TextureUser& user);
    // Joins user just before next (a copy of next sits beside it); at the end when next is absent.
    void AddUserBefore(TextureUser& user, const TextureUser& next);
    void RemoveUser(TextureUser& user);
    int GetUserCount() const { return static_cast<int>(m_Users.size()); }

    // The quality settings' anisotropic-filtering mode: off, as each texture asks, or forced on
    // (values as stored). A change sets the anisotropy limits and re-applies the settings of every
    // live texture.
    enum AnisotropicMode
    {
        kAnisotropicDisable = 0,
        kAnisotropicEnable = 1,
        kAnisotropicForceEnable = 2,
    };
    static int GetGlobalAnisoMode();
    static void SetGlobalAnisoMode(int mode);
    // How many of the largest mip levels every upload skips. A change re-uploads every texture.
    static int GetMasterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    // Re-uploads every texture, in instance-ID order (after the device lost its resources).
    static void ReloadAll();

    // A fresh texture ID: the device's, or without a device one from a counter of our own.
    static uint32_t NewTextureID();

protected:
    ~Texture() override;

    TextureSettings m_TextureSettings;

private:
    uint32_t m_TextureID;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    std::vector<TextureUser*> m_Users;
};
