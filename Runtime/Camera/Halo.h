// Halo: a soft glowing disc at its game object, drawn by the level's halo manager. While enabled
// on an active game object it holds a record there and keeps it at the transform's position.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"

class Halo : public Behaviour
{
    ORVIK_DECLARE_OBJECT(Halo, Behaviour)

    ColorRGBA32 m_Color;
    float m_Size;
    ORVIK_DECLARE_TRANSFER(Halo)

public:
    Halo(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    static void InitializeClass();
    static void CleanupClass() {}

    const ColorRGBA32& GetColor() const { return m_Color; }
    float GetSize() const { return m_Size; }
    void SetColor(const ColorRGBA32& color);
    void SetSize(float size);
    int GetHandle() const { return m_Handle; }

    // Writes the record (position, colour, size, layer) while one is held.
    void UpdateHalo();

protected:
    ~Halo() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    int m_Handle; // 0: no record
};
