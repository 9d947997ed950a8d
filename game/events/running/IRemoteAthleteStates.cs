// The source of the peer athlete's state changes in a game over two devices: the athlete set-up.
using System;

public interface IRemoteAthleteStates<TState> where TState : struct
{
    event Action<TState> RemoteStateChanged;
}
