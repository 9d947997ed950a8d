// The game clock over the engine's coroutines and wait objects. Main thread only.
using System.Collections;
using OrvikEngine;

public class EngineClock : IGameClock
{
    public void StartRoutine(MonoBehaviour owner, IEnumerator routine)
    {
        owner.StartCoroutine(routine);
    }

    public object WaitSeconds(float seconds)
    {
        return new WaitForSeconds(seconds);
    }

    public object WaitFixedStep()
    {
        return new WaitForFixedUpdate();
    }
}
