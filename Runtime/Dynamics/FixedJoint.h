// FixedJoint: a joint that locks all six degrees of freedom (the kit's six-degree-of-freedom joint
// with every motion locked). It writes neither anchor nor axis: read from a file it has anchor
// (0, 0, 0) and axis (1, 0, 0). Main thread only.
#pragma once

#include "Runtime/Dynamics/Joint.h"

class FixedJoint : public Joint
{
    ORVIK_DECLARE_OBJECT(FixedJoint, Joint)
    ORVIK_DECLARE_TRANSFER(FixedJoint)

public:
    FixedJoint(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

protected:
    ~FixedJoint() override {}
};
