// WindZone: wind for vegetation, blowing everywhere in one direction (directional) or outward
// from its position within a radius (spherical), with a steady strength, a turbulence and a
// pulse. The enabled zones on active game objects form one list, summed by SumWindAtBounds.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector4.h"

struct AABB;

class WindZone : public Behaviour
{
    ORVIK_DECLARE_OBJECT(WindZone, Behaviour)

public:
    int m_Mode = 0; // 0 directional, any other value spherical
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;
    ORVIK_DECLARE_TRANSFER(WindZone)

public:
    WindZone(BaseAllocator* allocator, ObjectCreationMode mode);

    // This zone's wind at a world box at level time t: (x, y, z) direction times strength and
    // pulse, w the turbulence times the pulse.
    Vector4f GetWindAtBounds(const AABB& bounds, float time) const;

protected:
    ~WindZone() override {}
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    ListNode<WindZone> m_Node{this};
};

// The sum over the active zones, oldest first, at the current level time.
Vector4f SumWindAtBounds(const AABB& bounds);
