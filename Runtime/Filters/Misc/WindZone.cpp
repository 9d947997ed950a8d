// WindZone: the active-zone list and the wind of one zone at a box.
#include "Runtime/Filters/Misc/WindZone.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

// Computes the wind at a box by adding up the contributions of the zones on one process-wide list.
// AddToManager and RemoveFromManager link and unlink a zone through its own m_Node, so membership
// needs no allocation. SumWindAtBounds reads the level time once, walks the list and calls
// GetWindAtBounds on each owner. That method keeps no state: it reads the zone's fields and
// Transform afresh, so edits to them show in the next call.
ORVIK_IMPLEMENT_CLASS(WindZone);

namespace
{
// The enabled zones on active game objects, in the order they became active. Lives for the run.
IntrusiveList<WindZone>& ActiveZones()
{
    // Allocated once and not deleted, so the list is still there for zones that unlink themselves
    // during static destruction.
    static IntrusiveList<WindZone>* s_Zones = new IntrusiveList<WindZone>();
    return *s_Zones;
}

float LevelTime()
{
    // Without a time manager the time is 0, and the pulse then depends on the box's position
    // alone.
    GameManager* manager = GetManagerPtrFromContext(ManagerContext::kTimeManager);
    return manager != nullptr ? static_cast<float>(static_cast<TimeManager*>(manager)->GetTimeSinceLevelLoad()) : 0.0f;
}
} // namespace

template <class TransferFunction> void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    TransferAsInt(transfer, m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}
ORVIK_IMPLEMENT_TRANSFER(WindZone);

WindZone::WindZone(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode) {}

void WindZone::AddToManager()
{
    ActiveZones().PushBack(m_Node);
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

// Needs a game object with a Transform, as neither is checked for null.
Vector4f WindZone::GetWindAtBounds(const AABB& bounds, float time) const
{
    const Vector3f& c = bounds.m_Center;
    const float kPi = 3.1415927f;
    // Boxes 10 units apart along x or z differ by 1 radian, so gusts travel across the scene. At
    // the default frequency 0.01 the phase gains about 0.0314 radians per second, a 200-second
    // cycle for the fastest cosine.
    const float phase = c.x * 0.1f + time * kPi * m_WindPulseFrequency + c.z * 0.1f;
    float pulse =
        1.0f + (std::cos(phase) + std::cos(phase * 0.375f) + std::cos(phase * 0.05f)) * 0.333f * m_WindPulseMagnitude;
    const Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    const Vector3f p = transform.GetPosition();
    Vector3f direction;
    if (m_Mode == 0)
        direction = NormalizedCopy(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    else
    {
        // Falls with the squared distance to the box: at distance 10 and radius 20 it is 1 -
        // 100/400 = 0.75.
        const float attenuation = 1.0f - bounds.SqrDistance(p) / (m_Radius * m_Radius);
        if (attenuation <= 0.0f)
            return Vector4f{0.0f, 0.0f, 0.0f, 0.0f};
        pulse *= attenuation;
        const float maxY = c.y + bounds.m_Extent.y, minY = c.y - bounds.m_Extent.y;
        // The aim point lies half an extent above the centre: for centre y 10 and extent y 4 it is
        // 10 + 0.25 * 8 = 12.
        const Vector3f toAim = Vector3f(c.x, c.y + 0.25f * (maxY - minY), c.z) - p;
        // A zone on its aim point has no direction: no steady wind rather than NaN.
        const float length = Magnitude(toAim);
        direction = length > 0.0f ? toAim / length : Vector3f::zero;
    }
    // w does not depend on direction or m_WindMain, so a zone on its aim point still adds
    // turbulence.
    return Vector4f{m_WindMain * direction.x * pulse, m_WindMain * direction.y * pulse,
                    m_WindMain * direction.z * pulse, pulse * m_WindTurbulence};
}

Vector4f SumWindAtBounds(const AABB& bounds)
{
    const float time = LevelTime();
    Vector4f sum = {0.0f, 0.0f, 0.0f, 0.0f};
    const IntrusiveList<WindZone>& zones = ActiveZones();
    for (const ListNode<WindZone>* node = zones.GetFirst(); node != nullptr; node = zones.GetNextOf(*node))
    {
        const Vector4f wind = node->GetOwner()->GetWindAtBounds(bounds, time);
        sum.x += wind.x;
        sum.y += wind.y;
        sum.z += wind.z;
        sum.w += wind.w;
    }
    return sum;
}
