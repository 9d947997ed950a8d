// Spawns a running athlete for a controller or an athlete set-up: the model from the scene's
// loader under a name and a parent, the discipline's animation component (remote flag, then
// Initialise), and a relay on the camera-target marker. Destroying an athlete first removes its
// animation's subscriptions, so no handler of a destroyed athlete runs in the same frame.
// Main thread only.
using System;
using OrvikEngine;
using Object = OrvikEngine.Object;
using Type = System.Type;

public static class AthleteSpawner
{
    // The new athlete, or null when the loader has no model (logged by the loader). cameraTarget
    // becomes the relay added to the marker; without a marker it keeps its value.
    public static GameObject Spawn<TAnimation>(AthleteLoader loader, PlayerProfile profile, string name, Transform parent,
                                               Quaternion localRotation, bool remote, out TAnimation animation,
                                               ref NameMessageRelay cameraTarget)
        where TAnimation : AthleteAnimationBase, IRunningAthleteAnimation
    {
        IRunningAthleteAnimation added;
        GameObject athlete = Spawn(typeof(TAnimation), loader, profile, name, parent, localRotation, remote, out added,
                                   ref cameraTarget);
        animation = added as TAnimation;
        return athlete;
    }

    public static GameObject Spawn(Type animationType, AthleteLoader loader, PlayerProfile profile, string name,
                                   Transform parent, Quaternion localRotation, bool remote,
                                   out IRunningAthleteAnimation animation, ref NameMessageRelay cameraTarget)
    {
        animation = null;
        int athleteIndex = profile != null ? profile.AthleteIndex : 0;
        AthleteModifiers.Instance.Reset(athleteIndex);
        if (loader == null)
        {
            GameLog.Print("Athletes: the scene has no athlete loader; " + name + " is not spawned");
            return null;
        }
        GameObject athlete = loader.SpawnAthlete(athleteIndex, true, 0);
        if (athlete == null)
            return null;
        athlete.name = name;
        Transform root = athlete.transform;
        root.parent = parent;
        root.localPosition = Vector3.Zero;
        root.localRotation = localRotation;

        athlete.AddComponent(animationType);
        animation = athlete.GetComponentInChildren(animationType) as IRunningAthleteAnimation;
        if (animation != null)
        {
            animation.IsRemote = remote;
            animation.Initialise();
        }

        AddCameraTarget(athlete, ref cameraTarget);
        return athlete;
    }

    // Puts a relay on the athlete's first camera-target marker, in the engine's order, and makes
    // that relay the target. It is the added relay, not the hierarchy's first: hurdlers keep their
    // collider relays, and the first of those sits on a leg. Without a marker nothing changes.
    public static void AddCameraTarget(GameObject athlete, ref NameMessageRelay cameraTarget)
    {
        foreach (Component part in athlete.GetComponentsInChildren(typeof(Transform), true))
        {
            if (part.name != RunningSceneTags.ContactBone)
                continue;
            cameraTarget = (NameMessageRelay)part.gameObject.AddComponent(typeof(NameMessageRelay));
            return;
        }
    }

    // Removes the named athlete; a name no object has does nothing.
    public static void Destroy(string name)
    {
        GameObject athlete = GameObject.Find(name);
        if (athlete == null)
            return;
        IRunningAthleteAnimation animation = athlete.GetComponentInChildren(typeof(AthleteAnimationBase)) as IRunningAthleteAnimation;
        if (animation != null)
            animation.OnDestroy();
        Object.Destroy(athlete);
    }
}
