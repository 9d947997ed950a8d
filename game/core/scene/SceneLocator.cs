// Finds the scene's central components by tag or type. Nothing is cached: every call looks
// again, and a missing object or component gives null. Main thread only.
using System;

public static class SceneLocator
{
    // The object carrying the flow and the results component.
    public const string FlowTag = ContentNames.FlowTag;
    public const string FlythroughTag = ContentNames.FlythroughTag;
    public const string AudioTag = ContentNames.AudioTag;
    public const string InterpolationTag = ContentNames.InterpolationTag;

    static readonly ProcessWide<ISceneQuery> s_Scene = new ProcessWide<ISceneQuery>(() => new EngineSceneQuery());

    internal static ISceneQuery Scene
    {
        get { return s_Scene.Current; }
        set { s_Scene.Current = value; }
    }

    public static IGameFlow FindGameFlow()
    {
        return Roles.Find<IGameFlow>(FlowTag);
    }

    public static IEventResults FindEventResults()
    {
        return Roles.Find<IEventResults>(FlowTag);
    }

    public static IEventAudio FindEventAudio()
    {
        return Roles.Find<IEventAudio>(AudioTag);
    }

    public static IGameCenterReporter FindGameCenterReporter()
    {
        object[] found = Scene.FindObjectsOfType(typeof(IGameCenterReporter));
        return found.Length > 0 ? found[0] as IGameCenterReporter : null;
    }

    public static IFlythroughManager FindFlythroughManager()
    {
        return Roles.Find<IFlythroughManager>(FlythroughTag);
    }

    // Every game behaviour of the scene.
    public static GameBehaviour[] FindGameBehaviours()
    {
        object[] found = Scene.FindObjectsOfType(typeof(GameBehaviour));
        GameBehaviour[] behaviours = new GameBehaviour[found.Length];
        for (int i = 0; i < found.Length; ++i)
            behaviours[i] = (GameBehaviour)found[i];
        return behaviours;
    }

    public static NetworkInterpolationBase FindNetworkInterpolation()
    {
        return Roles.Find<NetworkInterpolationBase>(InterpolationTag);
    }
}
