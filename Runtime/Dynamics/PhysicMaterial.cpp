// PhysicMaterial: fields, the kit material and the per-owner copies. Main thread.
#include "Runtime/Dynamics/PhysicMaterial.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <string>

// Keeps a surface's serialized fields and mirrors them in one kit material of the main scene.
// AfterLoad writes the whole descriptor and creates the kit material if there is none; the setters
// store their field and patch the kit side through EditKitMaterial. Without a scene or an index a
// setter still keeps its field, and the next AfterLoad with a scene carries it over. GetInstance
// makes per-owner copies, each with a kit material of its own.
ORVIK_IMPLEMENT_CLASS(PhysicMaterial);

namespace
{
const float kMinimumAnisotropy = 0.1f;
}

template <class TransferFunction> void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction", kMetaFlagSetting);
    transfer.Transfer(staticFriction, "staticFriction", kMetaFlagSetting);
    transfer.Transfer(bounciness, "bounciness", kMetaFlagSetting);
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    transfer.Transfer(frictionDirection2, "frictionDirection2");
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}
ORVIK_IMPLEMENT_TRANSFER(PhysicMaterial);

PhysicMaterial::PhysicMaterial(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), dynamicFriction(0.4f), staticFriction(0.4f), bounciness(0.0f), frictionCombine(0),
      bounceCombine(0), frictionDirection2(0, 0, 0), dynamicFriction2(0.0f), staticFriction2(0.0f),
      m_MaterialIndex(-1), m_Owner(0)
{
}

// Index 0 is the scene's default and -1 means none was made, so only an index above 0 is released.
// After physics shut-down there is no scene to give it back to.
PhysicMaterial::~PhysicMaterial()
{
    // Shapes still using the index fall back to material 0 in the kit.
    if (m_MaterialIndex > 0 && GetDynamicsScene())
        GetDynamicsScene()->ReleaseMaterial(m_MaterialIndex);
}

// Restores the fields only; the kit material keeps its old values until AfterLoad runs, as it does
// in GetInstance.
void PhysicMaterial::Reset()
{
    Super::Reset();
    frictionDirection2 = Vector3f(0, 0, 0);
    frictionCombine = 0;
    bounceCombine = 0;
    dynamicFriction = 0.4f;
    staticFriction = 0.4f;
    bounciness = 0.0f;
    dynamicFriction2 = 0.0f;
    staticFriction2 = 0.0f;
}

void PhysicMaterial::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    KitScene* scene = GetDynamicsScene();
    if (!scene)
        return;
    // A fresh descriptor replaces the old kit values whole, the direction and its flag included.
    // ApplyDirectionOfAnisotropy must therefore follow, and before the copy, so that material 0
    // gets the direction too.
    KitMaterialDesc desc;
    desc.dynamicFriction = dynamicFriction;
    desc.staticFriction = staticFriction;
    // 1.5 gives 1 and -0.2 gives 0; the field itself keeps the unclamped value.
    desc.restitution = bounciness < 0.0f ? 0.0f : (bounciness > 1.0f ? 1.0f : bounciness);
    desc.dynamicFrictionV = dynamicFriction2;
    desc.staticFrictionV = staticFriction2;
    desc.frictionCombineMode = frictionCombine;
    desc.restitutionCombineMode = bounceCombine;
    if (m_MaterialIndex > 0)
        scene->SetMaterial(m_MaterialIndex, desc);
    else
        m_MaterialIndex = scene->CreateMaterial(desc);
    ApplyDirectionOfAnisotropy();
    if (IsSceneDefault())
        CopyToSceneDefault();
}

// The test for ID 0 keeps a material without an ID from matching a manager whose default is unset.
bool PhysicMaterial::IsSceneDefault() const
{
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    return manager && manager->GetDefaultMaterialInstanceID() == GetInstanceID() && GetInstanceID() != 0;
}

// Reads the descriptor back, lets edit change it and writes it whole, so values that edit leaves
// alone survive. Does nothing while the index is still -1.
template <class Edit> void PhysicMaterial::EditKitMaterial(Edit edit, bool copyToDefault)
{
    KitScene* scene = GetDynamicsScene();
    if (!scene || m_MaterialIndex <= 0)
        return;
    KitMaterialDesc desc;
    scene->GetMaterial(m_MaterialIndex, desc);
    edit(desc);
    scene->SetMaterial(m_MaterialIndex, desc);
    if (copyToDefault && IsSceneDefault())
        CopyToSceneDefault();
}

// The kit gets a unit vector while frictionDirection2 keeps its given length: (0, 0, 2) becomes
// (0, 0, 1) with the flag set. (0.05, 0, 0) is below 0.1 and clears both, so a zero vector never
// reaches the division. The callers copy to the scene default themselves.
void PhysicMaterial::ApplyDirectionOfAnisotropy()
{
    const Vector3f direction = frictionDirection2;
    const float length = Magnitude(direction);
    EditKitMaterial(
        [&](KitMaterialDesc& desc) {
            if (length < kMinimumAnisotropy)
            {
                desc.directionOfAnisotropy = {0, 0, 0};
                desc.flags &= ~static_cast<uint32_t>(kKitMaterialAnisotropic);
            }
            else
            {
                const Vector3f unit = direction / length;
                desc.directionOfAnisotropy = {unit.x, unit.y, unit.z};
                desc.flags |= kKitMaterialAnisotropic;
            }
        },
        false);
}

// Copies the kit material's descriptor, not the fields. While the index is still -1, material 0
// stays as it was.
void PhysicMaterial::CopyToSceneDefault()
{
    KitScene* scene = GetDynamicsScene();
    if (!scene || m_MaterialIndex <= 0)
        return;
    KitMaterialDesc desc;
    scene->GetMaterial(m_MaterialIndex, desc);
    scene->SetMaterial(0, desc);
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    dynamicFriction = value;
    EditKitMaterial([value](KitMaterialDesc& desc) { desc.dynamicFriction = value; }, false);
}

void PhysicMaterial::SetStaticFriction(float value)
{
    staticFriction = value;
    EditKitMaterial([value](KitMaterialDesc& desc) { desc.staticFriction = value; }, false);
}

void PhysicMaterial::SetBounciness(float value)
{
    bounciness = value;
    EditKitMaterial([value](KitMaterialDesc& desc) { desc.restitution = value; }, true);
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    dynamicFriction2 = value;
    EditKitMaterial([value](KitMaterialDesc& desc) { desc.dynamicFrictionV = value; }, true);
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    staticFriction2 = value;
    EditKitMaterial([value](KitMaterialDesc& desc) { desc.staticFrictionV = value; }, true);
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    frictionDirection2 = direction;
    ApplyDirectionOfAnisotropy();
    if (IsSceneDefault())
        CopyToSceneDefault();
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
    frictionCombine = mode;
    EditKitMaterial([mode](KitMaterialDesc& desc) { desc.frictionCombineMode = mode; }, true);
}

void PhysicMaterial::SetBounceCombine(int mode)
{
    bounceCombine = mode;
    EditKitMaterial([mode](KitMaterialDesc& desc) { desc.restitutionCombineMode = mode; }, true);
}

// A source with another owner is copied at each call, so the caller has to keep the result; passed
// back with the same owner, it is returned as it is. A null owner gives ID 0, which matches a
// source whose m_Owner is 0, so that source itself comes back.
PhysicMaterial* PhysicMaterial::GetInstance(PhysicMaterial* source, Object* owner)
{
    const int ownerID = owner ? owner->GetInstanceID() : 0;
    if (source && source->m_Owner == ownerID)
        return source;
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(CreateObjectFromClassId(kClassIDPhysicMaterial, 0, nullptr, kCreateObjectDefault));
    material->Reset();
    if (source)
    {
        // The kit index is not among the copied values, so edits to the copy do not reach the
        // source's kit material.
        material->SetName((std::string(source->GetName()) + " (Instance)").c_str());
        material->frictionDirection2 = source->frictionDirection2;
        material->frictionCombine = source->frictionCombine;
        material->bounceCombine = source->bounceCombine;
        material->dynamicFriction = source->dynamicFriction;
        material->staticFriction = source->staticFriction;
        material->bounciness = source->bounciness;
        material->dynamicFriction2 = source->dynamicFriction2;
        material->staticFriction2 = source->staticFriction2;
    }
    else
        material->SetName("Default (Instance)");
    material->m_Owner = ownerID;
    material->AfterLoad(kAfterLoadDefault);
    return material;
}
