// What the kit's joints, wheels and controllers keep per scene, and the hooks through which the
// scene and actor code tell them about rebuilt bodies, released objects and steps. Kit files only.
#pragma once

#include "External/physicskit/KitInternal.h"
#include "External/physicskit/KitJoints.h"

struct KitJointWorld
{
    KitScene* scene;
    std::vector<KitJoint*> joints;
    std::vector<KitWheel*> wheels;
    std::unordered_map<const KitShape*, KitWheel*> wheelOfShape;
    std::vector<KitController*> controllers;
    KitJointReleaseReport* releaseReport = nullptr;
    float lastStep = 0.02f; // soft limits and motors are set up for this step length

    // Null when the scene never had joints, wheels or controllers.
    static KitJointWorld* Find(const KitScene* scene);
    static KitJointWorld& Get(KitScene* scene);

    void AddJoint(KitJoint* joint);
    // Unbinds, forgets and deletes.
    void DeleteJoint(KitJoint* joint);
    void DeleteWheel(KitWheel* wheel);
    void StepWheels(float dt) { KitWheel::StepAll(wheels, dt); }
    void ForgetContactsWith(const KitShape* shape);

    // The hooks below, with access to the joints', wheels' and controllers' insides.
    static void BeforeBodyRebuild(KitActor* actor);
    static void AfterBodyRebuild(KitActor* actor);
    static void ShapeReleased(KitShape* shape);
    static void ActorReleased(KitActor* actor);
    static void BeforeStep(KitScene* scene, float dt);
    static void AfterStep(KitScene* scene, float dt);
    static void SceneReleased(KitScene* scene);
};

// Hooks, called by the scene and actor code.
void KitJointsBeforeBodyRebuild(KitActor* actor);
void KitJointsAfterBodyRebuild(KitActor* actor);
void KitJointsShapeReleased(KitShape* shape);  // before the shape goes
void KitJointsActorReleased(KitActor* actor);  // before the actor goes: its joints go with it
void KitJointsBeforeStep(KitScene* scene, float dt);
void KitJointsAfterStep(KitScene* scene, float dt);
void KitJointsSceneReleased(KitScene* scene);  // first thing in the scene's destructor
// The actor's body frame (centre of mass) in actor space.
btTransform KitBodyOffset(const KitActor* actor);
