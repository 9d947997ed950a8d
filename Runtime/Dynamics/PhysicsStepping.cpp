// The physics hooks of the player loop: the fixed step (simulate, write poses back parents first,
// dispatch the reports), the pose write-back before the first fixed step, interpolation between
// fixed steps, the zero-length step while time stands still and the smoothed frame time.
// Main thread.
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

#include <cmath>

namespace
{
// The actor's world pose, read once: each read goes through the body's mass frame.
void PoseOf(const KitActor& actor, Vector3f& position, Quaternionf& rotation)
{
    const KitPose pose = actor.GetGlobalPose();
    position = Vector3f(pose.position.x, pose.position.y, pose.position.z);
    rotation = Quaternionf(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
}

bool Awake(const PhysicsBodyEntry& entry)
{
    return entry.actor && !entry.actor->IsSleeping();
}
} // namespace

void PhysicsManager::UpdateCharacterControllers()
{
    CharacterController::UpdateControllers();
}

void PhysicsManager::WriteBackBodyPoses()
{
    // Undoes the interpolated pose of the last frame, so fixed-step scripts see the true pose.
    for (IntrusiveList<PhysicsBodyEntry>::Node* node = m_InterpolationList.GetFirst(); node;
         node = m_InterpolationList.GetNextOf(*node))
    {
        PhysicsBodyEntry& entry = *node->GetOwner();
        if (Awake(entry) && entry.transform)
        {
            Vector3f position;
            Quaternionf rotation;
            PoseOf(*entry.actor, position, rotation);
            entry.transform->SetPositionAndRotationSilently(position, NormalizeSafe(rotation));
        }
    }
}

void PhysicsManager::UpdateSmoothedDeltaTime()
{
    const float delta = GetTimeManager().GetDeltaTime();
    m_SmoothedDeltaTime = m_SmoothedDeltaTime == 0.0f ? delta : delta * 0.01f + m_SmoothedDeltaTime * 0.99f;
}

void PhysicsManager::PhysicsPreStep()
{
    KitScene* scene = GetDynamicsScene();
    if (!GetPhysicsSDK() || !scene)
        return;
    for (IntrusiveList<PhysicsBodyEntry>::Node* node = m_InterpolationList.GetFirst(); node;
         node = m_InterpolationList.GetNextOf(*node))
    {
        PhysicsBodyEntry& entry = *node->GetOwner();
        entry.teleported = false;
        if (entry.interpolation == 1 && entry.actor)
        {
            PoseOf(*entry.actor, entry.previousPosition, entry.previousRotation);
        }
    }
    if (KitScene* inactive = GetInactiveDynamicsScene())
        inactive->FlushChanges();
    scene->Simulate(GetTimeManager().GetFixedDeltaTime());

    // Parents before children: a child's world pose goes through its parent's new pose.
    SetColliderTransformMessages(false);
    for (int depth = 0; depth < kDepthListCount; ++depth)
    {
        for (IntrusiveList<PhysicsBodyEntry>::Node* node = m_DepthLists[depth].GetFirst(); node;
             node = m_DepthLists[depth].GetNextOf(*node))
        {
            PhysicsBodyEntry& entry = *node->GetOwner();
            if (Awake(entry) && !entry.kinematicFollowsTransform && entry.transform)
            {
                Vector3f position;
                Quaternionf rotation;
                PoseOf(*entry.actor, position, rotation);
                entry.transform->SetPositionAndRotation(position, rotation);
            }
        }
    }
    SetColliderTransformMessages(true);
    DispatchReports();
}

void PhysicsManager::InterpolateBodies()
{
    if (m_InterpolationList.IsEmpty())
        return;
    const TimeManager& time = GetTimeManager();
    SetColliderTransformMessages(false);
    const float d = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedTime());
    float t = time.GetFixedDeltaTime() > 0.0f ? d / time.GetFixedDeltaTime() : 1.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    for (IntrusiveList<PhysicsBodyEntry>::Node* node = m_InterpolationList.GetFirst(); node;
         node = m_InterpolationList.GetNextOf(*node))
    {
        PhysicsBodyEntry& entry = *node->GetOwner();
        if (entry.teleported || !Awake(entry) || !entry.transform)
            continue;
        Vector3f position;
        Quaternionf rotation;
        PoseOf(*entry.actor, position, rotation);
        if (entry.interpolation == 1)
        {
            entry.transform->SetPositionAndRotation(Lerp(entry.previousPosition, position, t),
                                                    Slerp(entry.previousRotation, rotation, t));
        }
        else if (entry.interpolation == 2)
        {
            const KitVec3 v = entry.actor->GetLinearVelocity();
            const KitVec3 w = entry.actor->GetAngularVelocity();
            const Vector3f omega(w.x, w.y, w.z);
            const float speed = Magnitude(omega);
            const Quaternionf turn = speed > 1e-5f ? AxisAngleToQuaternion(omega / speed, speed * d) : Quaternionf::identity();
            entry.transform->SetPositionAndRotation(position + Vector3f(v.x, v.y, v.z) * d, turn * rotation);
        }
    }
    SetColliderTransformMessages(true);
}

void PhysicsManager::SimulatePhysicsStep()
{
    // New and moved objects join the scene while time stands still; no write-back, no reports.
    if (GetPhysicsSDK() && GetDynamicsScene())
        GetDynamicsScene()->Simulate(0.0f);
}
