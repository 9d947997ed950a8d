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
    static readonly string[] s_AthletePrefabs =
    {
        "Athletes/Athlete0", "Athletes/Athlete1", "Athletes/Athlete2", "Athletes/Athlete3", "Athletes/Athlete4",
    };

    // Animation source prefabs, one per kind of discipline.
    public const string HighJumpSource = "AthleteAnimations/HighJumpSource";
    public const string DiscusSource = "AthleteAnimations/DiscusSource";
    public const string LongJumpSource = "AthleteAnimations/LongJumpSource";
    public const string RunnerSource = "AthleteAnimations/RunnerSource";
    public const string HurdlesSource = "AthleteAnimations/HurdlesSource";
    public const string JavelinSource = "AthleteAnimations/JavelinSource";
    public const string ShotPutSource = "AthleteAnimations/ShotPutSource";
    public const string PoleVaultSource = "AthleteAnimations/PoleVaultSource";

    // Taken from the high-jump source for every athlete.
    public const string DefaultClip = "Idle";

    // Some names recur across sources on purpose: the same motion plays under the same name.
    const string StandClip = "Stand";
    const string CelebrateClip = "Celebrate";
    const string DisappointedClip = "Disappointed";

    static readonly string[] s_HighJumpClips =
    {
        "HJ_Approach", "HJ_Curve", "HJ_TakeOff", "HJ_Flight", "HJ_Landing", "HJ_Knock", "HJ_GetUp", "HJ_Celebrate",
        "HJ_Disappointed", "HJ_Walk", "HJ_Ready",
    };
    static readonly string[] s_DiscusClips =
    {
        StandClip, CelebrateClip, "DT_Ready", "DT_Swing", "DT_Spin", "DT_Release", "DT_Recover", "DT_Foul",
        "DT_Walk",
    };
    static readonly string[] s_LongJumpClips =
    {
        StandClip, "LJ_Ready", DisappointedClip, "LJ_Run", "LJ_TakeOff", "LJ_Flight", "LJ_Landing", "LJ_GetUp",
        "LJ_Foul",
    };
    static readonly string[] s_RunnerClips =
    {
        StandClip, CelebrateClip, DisappointedClip, "RN_OnYourMarks", "RN_Set", "RN_Start", "RN_Run", "RN_Sprint",
        "RN_Finish",
    };
    static readonly string[] s_HurdlesClips = { "HU_Approach", "HU_LeadLeg", "HU_Clear", "HU_Land", "HU_Knock" };
    static readonly string[] s_JavelinClips =
    {
        "JT_Stand", "JT_Ready", "JT_Run", "JT_CrossOver", "JT_Throw", "JT_Release", "JT_Recover", "JT_Foul",
        "JT_Celebrate", "JT_Disappointed",
    };
    static readonly string[] s_ShotPutClips =
    {
        "SP_Stand", "SP_Ready", "SP_Crouch", "SP_Glide", "SP_Put", "SP_Release", "SP_Recover", "SP_Foul",
        "SP_Celebrate", "SP_Disappointed",
    };
    static readonly string[] s_PoleVaultClips =
    {
        "PV_Stand", "PV_Ready", "PV_Run", "PV_Plant", "PV_Swing", "PV_Extend", "PV_Clear", "PV_Fall", "PV_Knock",
        "PV_Celebrate", "PV_Disappointed",
    };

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

    static void CopyClips(GameObject athlete, string sourcePath, string[] clipNames)
    {
        GameObject source = InstantiateSource(sourcePath);
        if (source == null)
            return;
        foreach (string name in clipNames)
            AddClipByName(athlete, source, name);
        Object.DestroyImmediate(source);
    }
}
