// The discipline's controller as the flow sees it. Main thread only.
using System;

namespace FourHundredEvent
{
    public interface IFourHundredController
    {
        event Action<PlayerStateEnum> PlayerStateChanged;
        // False while the controller has no athlete.
        bool IsSetSequenceDone();
        // The finish time in game seconds.
        float GetResult();
        // The local athlete's state.
        PlayerStateEnum GetPlayerState();
    }
}
