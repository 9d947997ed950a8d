// A released javelin as the controller drives it: placed, pushed once, told to fly (its nose then
// follows its path), and landed once below the ground height.
using System;
using OrvikEngine;

namespace JavelinEvent
{
    public interface IJavelinImplement
    {
        event Action Landed;
        bool IsLanded { get; }
        Transform Transform { get; }
        Vector3 Position { get; set; }
        Quaternion Rotation { get; set; }
        Vector3 Velocity { get; set; }
        bool Kinematic { get; set; }
        // A force in the force mode, applied at the next physics step.
        void AddForce(Vector3 force);
        void StartFlight();
    }
}
