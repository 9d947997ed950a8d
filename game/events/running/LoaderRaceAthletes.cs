// A race's athletes from the scene's athlete loader, with the discipline's animation component
// on each. Main thread only.
using OrvikEngine;

public sealed class LoaderRaceAthletes<TAnimation, TState> : IRaceAthletes<TState>
    where TAnimation : RunningAthleteAnimation<TState>
    where TState : struct
{
    readonly AthleteLoader m_Loader;

    // The scene's loader, found by type; null when there is none (each spawn then logs).
    public LoaderRaceAthletes()
    {
        m_Loader = Object.FindObjectOfType(typeof(AthleteLoader)) as AthleteLoader;
    }

    public IRunnerAnimation<TState> Spawn(string name, PlayerProfile profile, Transform parent, Quaternion localRotation,
                                          ref Transform cameraTarget)
    {
        TAnimation animation;
        NameMessageRelay relay = null;
        AthleteSpawner.Spawn(m_Loader, profile, name, parent, localRotation, false, out animation, ref relay);
        if (relay != null)
            cameraTarget = relay.transform;
        return animation;
    }

    public void Destroy(string name)
    {
        AthleteSpawner.Destroy(name);
    }
}
