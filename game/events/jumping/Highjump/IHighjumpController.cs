// The high jump controller as the scene's other components reach it. Main thread only.
using OrvikEngine;

namespace HighjumpEvent
{
    public interface IHighjumpController : IDisciplineController<PlayerStateEnum>
    {
        PlayerStateEnum State { get; }
        void SetState(PlayerStateEnum newState);
        float Progress { get; }
        Transform AthleteTransform { get; }
        bool BarFault { get; }
        bool Landed { get; }
        bool IsBarKnocked();
        float RunSpeed();
        // A state change from the peer: the sender's position, take-off point and jump height.
        void ApplyRemoteState(Vector3 position, Vector3 takeoffPoint, float jumpHeight);
    }
}
