// The pole vault controller as the scene's other components reach it. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public interface IPolevaultController
    {
        PlayerStateEnum State { get; }
        void SetState(PlayerStateEnum newState);
        float Progress { get; }
        Transform AthleteTransform { get; }
        float RunSpeed();
    }
}
