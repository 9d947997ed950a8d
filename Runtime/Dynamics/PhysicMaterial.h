// PhysicMaterial: the asset that describes a collider surface: friction, bounciness, how they
// combine with the other surface, and a second friction along one direction. It owns one kit
// material in the main scene; shapes know it by that material's index. When it is the physics
// manager's default material it also copies itself to the scene's material 0.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"

class PhysicMaterial : public NamedObject
{
    ORVIK_DECLARE_OBJECT(PhysicMaterial, NamedObject)

    // Serialized in this order; the names carry no m_ prefix.
    float dynamicFriction;
    float staticFriction;
    float bounciness; // the kit gets it clamped to [0, 1] when loaded, as set otherwise
    int frictionCombine; // 0 average, 1 minimum, 2 multiply, 3 maximum
    int bounceCombine;
    Vector3f frictionDirection2; // shorter than 0.1: no anisotropy
    float dynamicFriction2;
    float staticFriction2;
    ORVIK_DECLARE_TRANSFER(PhysicMaterial)

public:
    PhysicMaterial(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    // Makes or updates the kit material.
    void AfterLoad(AfterLoadMode mode) override;

    float GetDynamicFriction() const { return dynamicFriction; }
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return staticFriction; }
    void SetStaticFriction(float value);
    float GetBounciness() const { return bounciness; }
    void SetBounciness(float value);
    const Vector3f& GetFrictionDirection2() const { return frictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction);
    float GetDynamicFriction2() const { return dynamicFriction2; }
    void SetDynamicFriction2(float value);
    float GetStaticFriction2() const { return staticFriction2; }
    void SetStaticFriction2(float value);
    int GetFrictionCombine() const { return frictionCombine; }
    void SetFrictionCombine(int mode);
    int GetBounceCombine() const { return bounceCombine; }
    void SetBounceCombine(int mode);

    // The kit material's index; -1 before the first AfterLoad.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    int GetOwner() const { return m_Owner; }
    // The kit material into the scene's material 0.
    void CopyToSceneDefault();

    // The copy of source that belongs to owner: source itself when it already does; else a new
    // material "<name> (Instance)" with its values, or "Default (Instance)" without a source.
    static PhysicMaterial* GetInstance(PhysicMaterial* source, Object* owner);

protected:
    ~PhysicMaterial() override;

private:
    // Changes the kit material: edit takes its descriptor; copyToDefault follows with
    // CopyToSceneDefault when this is the manager's default material.
    template <class Edit> void EditKitMaterial(Edit edit, bool copyToDefault);
    void ApplyDirectionOfAnisotropy();
    bool IsSceneDefault() const;

    int m_MaterialIndex;
    int m_Owner; // instance ID of the collider a per-owner copy belongs to; 0 otherwise
};
