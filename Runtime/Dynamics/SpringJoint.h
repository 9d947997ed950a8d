// SpringJoint: keeps the distance between the two anchors within a band, pulled back by a spring
// with a damper (the kit's distance joint, max, min and spring on). It writes no axis: read from a
// file its axis is (1, 0, 0). Main thread only.
#pragma once

#include "Runtime/Dynamics/Joint.h"

class SpringJoint : public Joint
{
    ORVIK_DECLARE_OBJECT(SpringJoint, Joint)

    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
    ORVIK_DECLARE_TRANSFER(SpringJoint) // head, spring, damper, min, max, tail

public:
    SpringJoint(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetSpring(float spring);
    void SetDamper(float damper);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);

protected:
    ~SpringJoint() override {}

private:
    // The band into the descriptor: the stored values pass straight while the descriptor's current
    // minimum lies below the stored maximum, exchanged otherwise.
    void SetDistances(KitDistanceJointDesc& desc) const;
};
