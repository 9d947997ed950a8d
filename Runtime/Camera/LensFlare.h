// LensFlare: a lens-flare source at its game object (or, when directional, infinitely far along
// its forward axis). While enabled on an active game object it holds an entry in the flare
// manager and keeps it up to date.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"

class Flare;

class LensFlare : public Behaviour
{
    ORVIK_DECLARE_OBJECT(LensFlare, Behaviour)

    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color;
    float m_Brightness;
    BitField m_IgnoreLayers;
    bool m_Directional;
    ORVIK_DECLARE_TRANSFER(LensFlare)

public:
    LensFlare(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    static void InitializeClass();
    static void CleanupClass() {}

    void SetFlare(Flare* flare);
    void SetColor(const ColorRGBAf& color);
    void SetBrightness(float brightness);
    void SetDirectional(bool directional) { m_Directional = directional; }
    void SetIgnoreLayers(uint32_t mask) { m_IgnoreLayers.m_Bits = mask; }
    Flare* GetFlare() const;
    const ColorRGBAf& GetColor() const { return m_Color; }
    float GetBrightness() const { return m_Brightness; }
    int GetHandle() const { return m_Handle; }

    // Writes the entry while one is held.
    void UpdateFlare();

protected:
    ~LensFlare() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    int m_Handle; // -1 while unregistered
};
