// Builds a discipline's athlete: the chosen athlete prefab from the resources, the common default
// clip, the current discipline's clips copied from its animation source prefabs, the physics parts
// the discipline does not use removed, and the whole hierarchy on one render layer. Removed parts
// and the source instances go at once, so that nothing the caller sees after a spawn still holds
// them. A missing athlete prefab, source or clip logs a line and is done without.
// Main thread only; all loading is synchronous.
using System;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class AthleteLoader : MonoBehaviour
{
    static readonly string[] s_AthletePrefabs = ContentNames.AthletePrefabs;

    // Animation source prefabs, one per kind of discipline.
    public const string HighJumpSource = ContentNames.HighJumpSource;
    public const string DiscusSource = ContentNames.DiscusSource;
    public const string LongJumpSource = ContentNames.LongJumpSource;
    public const string RunnerSource = ContentNames.RunnerSource;
    public const string HurdlesSource = ContentNames.HurdlesSource;
    public const string JavelinSource = ContentNames.JavelinSource;
    public const string ShotPutSource = ContentNames.ShotPutSource;
    public const string PoleVaultSource = ContentNames.PoleVaultSource;

    // Taken from the high-jump source for every athlete.
    public const string DefaultClip = ContentNames.IdleClip;

    static readonly string[] s_HighJumpClips = ContentNames.HighJumpClips;
    static readonly string[] s_DiscusClips = ContentNames.DiscusClips;
    static readonly string[] s_LongJumpClips = ContentNames.LongJumpClips;
    static readonly string[] s_RunnerClips = ContentNames.RunnerClips;
    static readonly string[] s_HurdlesClips = ContentNames.HurdlesClips;
    static readonly string[] s_JavelinClips = ContentNames.JavelinClips;
    static readonly string[] s_ShotPutClips = ContentNames.ShotPutClips;
    static readonly string[] s_PoleVaultClips = ContentNames.PoleVaultClips;

    public static string PrefabPathForAthlete(int index)
    {
        if (index < 0 || index >= s_AthletePrefabs.Length)
            throw new Exception("Athlete index out of range");
        return s_AthletePrefabs[index];
    }

    // The new athlete, or null (with a log line) when its prefab is not among the resources.
    public GameObject SpawnAthlete(int athleteIndex, bool loadAnimations, int layer)
    {
        string path = PrefabPathForAthlete(athleteIndex);
        GameObject prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.Print("Game: no athlete prefab at " + path);
            return null;
        }
        GameObject athlete = Object.Instantiate(prefab) as GameObject;
        AttachSharedParts(athlete);
        if (loadAnimations)
        {
            LoadEventAnimations(athlete);
            if (!GameSession.Instance.KeepsAthleteExtras())
                StripParts(athlete);
        }
        else
        {
            StripParts(athlete);
        }
        athlete.layer = layer;
        foreach (Component part in athlete.GetComponentsInChildren(typeof(Transform), true))
            part.gameObject.layer = layer;
        return athlete;
    }

    public void AttachSharedParts(GameObject athlete)
    {
        GameObject source = InstantiateSource(HighJumpSource);
        if (source == null)
            return;
        AddClipByName(athlete, source, DefaultClip);
        Animation animation = athlete.animation;
        if (animation != null)
        {
            AnimationState state = animation[DefaultClip];
            if (state != null)
                animation.clip = state.clip;
        }
        Object.DestroyImmediate(source);
    }

    public void LoadEventAnimations(GameObject athlete)
    {
        switch (GameSession.Instance.CurrentEvent)
        {
            case EventEnum.Highjump:
                CopyClips(athlete, HighJumpSource, s_HighJumpClips);
                break;
            case EventEnum.Discus:
                CopyClips(athlete, DiscusSource, s_DiscusClips);
                break;
            case EventEnum.Longjump:
                CopyClips(athlete, LongJumpSource, s_LongJumpClips);
                break;
            case EventEnum.HundredMetres:
            case EventEnum.FifteenHundred:
            case EventEnum.FourHundred:
                CopyClips(athlete, RunnerSource, s_RunnerClips);
                break;
            case EventEnum.Hurdles:
                CopyClips(athlete, RunnerSource, s_RunnerClips);
                CopyClips(athlete, HurdlesSource, s_HurdlesClips);
                break;
            case EventEnum.Javelin:
                CopyClips(athlete, JavelinSource, s_JavelinClips);
                break;
            case EventEnum.Shotput:
                CopyClips(athlete, ShotPutSource, s_ShotPutClips);
                break;
            case EventEnum.Polevault:
                CopyClips(athlete, PoleVaultSource, s_PoleVaultClips);
                break;
        }
    }

    public static void AddClipByName(GameObject target, GameObject source, string name)
    {
        Animation from = source.animation;
        Animation to = target.animation;
        AnimationClip clip = from != null ? from.GetClip(name) : null;
        if (clip == null || to == null)
        {
            GameLog.Print("Game: cannot copy the clip " + name + " from " + source.name + " to " + target.name);
            return;
        }
        to.AddClip(clip, name);
    }

    public static void StripParts(GameObject athlete)
    {
        DestroyAll(athlete, typeof(Rigidbody));
        DestroyAll(athlete, typeof(Collider));
        DestroyAll(athlete, typeof(NameMessageRelay));
    }

    static void DestroyAll(GameObject athlete, Type type)
    {
        foreach (Component part in athlete.GetComponentsInChildren(type, true))
            Object.DestroyImmediate(part);
    }

    static GameObject InstantiateSource(string path)
    {
        GameObject prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.Print("Game: no animation source at " + path);
            return null;
        }
        return Object.Instantiate(prefab) as GameObject;
    }

    // Also for a carried implement with its own clips under the same names.
    public static void CopyClips(GameObject athlete, string sourcePath, string[] clipNames)
    {
        GameObject source = InstantiateSource(sourcePath);
        if (source == null)
            return;
        foreach (string name in clipNames)
            AddClipByName(athlete, source, name);
        Object.DestroyImmediate(source);
    }
}
