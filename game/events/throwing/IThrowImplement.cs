// A thrown implement as its controller handles it: in the hand (kinematic) or in the air, landed
// once it touches down. The engine's is a component on the implement's prefab; tests give their
// own. Main thread only.
using System;
using OrvikEngine;

public interface IThrowImplement
{
    event Action Landed;
    bool IsLanded { get; }
    Transform Transform { get; }
    Vector3 Position { get; }
    Quaternion Rotation { get; }
    Vector3 Velocity { get; set; }
    bool Kinematic { get; set; }
    // Takes the pose of another implement (the one in the hand).
    void PlaceAt(Vector3 position, Quaternion rotation);
    // Makes the body dynamic and applies the force and the torque once, as forces.
    void Launch(Vector3 force, Vector3 torque);
    void SetShown(bool shown);
    // Destroys the implement's game object; the object is gone for every later call.
    void Remove();
}
