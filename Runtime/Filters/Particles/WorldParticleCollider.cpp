// WorldParticleCollider: one raycast per moving particle, reflection and the collision message.
#include "Runtime/Filters/Particles/WorldParticleCollider.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(WorldParticleCollider);

namespace
{
WorldParticleCollider::RaycastFunction s_RaycastFunction = nullptr;

// An installed override takes the place of the physics scene entirely. Without an override or a
// physics manager there is no hit, so particles pass through everything.
bool RaycastThroughPhysics(const Ray& ray, float distance, int layerMask, RaycastHitPoint& hit)
{
    if (s_RaycastFunction != nullptr)
        return s_RaycastFunction(ray, distance, layerMask, hit);
    GameManager* physics = GetGameManagerIfExists(ManagerContext::kPhysicsManager);
    return physics != nullptr && physics->PhysicsRaycastHook(ray, distance, layerMask, hit);
}

// The upper 3x3 applied transposed: the inverse of a rotation.
Vector3f InverseRotate(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(1, 0) * v.y + m.Get(2, 0) * v.z,
                    m.Get(0, 1) * v.x + m.Get(1, 1) * v.y + m.Get(2, 1) * v.z,
                    m.Get(0, 2) * v.x + m.Get(1, 2) * v.y + m.Get(2, 2) * v.z);
}
} // namespace

// The order of the fields, with the alignment after the bool, is the stored layout; changing it
// changes how saved data is read.
template <class TransferFunction> void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
ORVIK_IMPLEMENT_TRANSFER(WorldParticleCollider);

WorldParticleCollider::WorldParticleCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Component(allocator, mode)
{
}

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
    m_MinKillVelocity = 0.0f;
}

void WorldParticleCollider::SetRaycastFunction(RaycastFunction function)
{
    s_RaycastFunction = function;
}

// Expects positions already advanced by dt, since each ray is traced back from the current
// position. Rays, hits and reflection are in world space; local particles are converted on the way
// in and out.
void WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, ParticleSystemInfo& info, float dt)
{
    const float killSq = m_MinKillVelocity * m_MinKillVelocity;
    Matrix4x4f m;
    // The matrix is filled only for local-space particles, and the uses below are under the same
    // condition.
    if (!info.useWorldSpace)
        m = GetTransformOf(*GetGameObjectPtr())->GetLocalToWorldMatrixNoScale();
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        Vector3f step, start;
        if (info.useWorldSpace)
        {
            step = p.velocity * dt;
            start = p.position - step;
        }
        else
        {
            step = m.MultiplyVector3(p.velocity * dt);
            start = m.MultiplyPoint3(p.position) - step;
        }
        // The ray starts where the particle was at the beginning of the frame; resting ones never collide.
        const float distance = Magnitude(step);
        RaycastHitPoint hit;
        // The length test comes first so that step / distance is not evaluated for a resting
        // particle. Half the size is added to the ray so that the quad's edge collides, not just
        // its centre.
        if (distance < 0.00001f ||
            !RaycastThroughPhysics(Ray(start, step / distance), distance + p.size * 0.5f,
                                   static_cast<int>(m_CollidesWith.m_Bits), hit))
        {
            ++i;
            continue;
        }
        Vector3f w = info.useWorldSpace ? p.velocity : m.MultiplyVector3(p.velocity);
        w = w * m_BounceFactor;
        w = w - hit.normal * (2.0f * Dot(w, hit.normal));
        // Slightly more than half the size, so the quad clears the surface: size 0.2 puts the
        // centre 0.102 away.
        const Vector3f position = hit.point + hit.normal * (p.size * 0.51f);
        if (info.useWorldSpace)
        {
            p.position = position;
            p.velocity = w;
        }
        else
        {
            // The translation is taken off before the transposed rotation. This inverts the matrix
            // only because it carries no scale.
            p.position = InverseRotate(m, position - Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3)));
            p.velocity = InverseRotate(m, w);
        }
        // Sent before the kill test, so a hit that ends the particle is reported too.
        if (m_SendCollisionMessage && hit.gameObject != nullptr)
        {
            GameObject* self = GetGameObjectPtr();
            SendMessageToGameObject(kOnParticleCollision, MessageData::FromObject(hit.gameObject, kClassIDGameObject));
            hit.gameObject->SendMessageToComponents(kOnParticleCollision, MessageData::FromObject(self, kClassIDGameObject));
        }
        p.energy -= m_CollisionEnergyLoss;
        // The speed compared is the one after damping. The comparison is strict, so a kill
        // velocity of 0 kills nothing.
        if (p.energy <= 0.0f || SqrMagnitude(w) < killSq)
        {
            // The last particle now sits at i, so the index stays put to visit it, and p no longer
            // refers to the one just handled.
            KillParticle(particles, i);
            continue;
        }
        // The bounce moved the particle, perhaps outside the box built earlier in the frame.
        info.bounds.Encapsulate(p.position);
        ++i;
    }
}
