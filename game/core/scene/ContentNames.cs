// The literals the game's content and its code share: resource paths of the athletes and their
// animation sources, the sources' clip lists in the order the disciplines look them up, the
// athletes' bones, markers and collider name, and the relay's object and message names. The data
// build's generators write the same names; the content tests check them against this list.
public static class ContentNames
{
    public static readonly string[] AthletePrefabs =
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

    // Shared by several sources: the same motion kind plays under the same name. Each source's
    // Set is a motion of its own.
    public const string IdleClip = "Idle";
    public const string SetClip = "Set";
    public const string CelebrateClip = "Celebrate";
    public const string RunClip = "Run";

    // Each source's clips as the loader copies them (the high-jump source also holds IdleClip).
    public static readonly string[] HighJumpClips =
    {
        "HJ_Set", "HJ_RunUp", "HJ_TakeOff", "HJ_Rise", "HJ_Clearance", "HJ_Descent", "HJ_Landing", "HJ_Cleared",
        "HJ_Knocked", "HJ_Balk", "HJ_RunOut",
    };
    public static readonly string[] DiscusClips =
    {
        SetClip, "DT_Ready", "DT_Spin", "DT_Release", "DT_Flight", CelebrateClip, "DT_Dropped", "DT_NoRelease",
        "DT_Foul",
    };
    public static readonly string[] LongJumpClips =
    {
        SetClip, RunClip, "LJ_Flight", "LJ_GetUp", "LJ_Spare", "LJ_EarlyTakeOff", "LJ_SetOff", "LJ_Landing",
        "LJ_RunThrough",
    };
    public static readonly string[] RunnerClips =
    {
        SetClip, "RN_SetHold", "RN_Countdown", "RN_Start", RunClip, "RN_RunOn", "RN_Finish", CelebrateClip,
        "RN_Beaten",
    };
    public static readonly string[] HurdlesClips = { "HU_Run", "HU_Stride", "HU_OtherLeg", "HU_Stumble", "HU_Dip" };
    public static readonly string[] JavelinClips =
    {
        "JT_WalkIn", "JT_Ready", "JT_RunUp", "JT_Throw", "JT_Overrun", "JT_EarlyRelease", "JT_Celebration",
        "JT_Failure", "JT_FollowThrough", "JT_Carry",
    };
    public static readonly string[] ShotPutClips =
    {
        "SP_Set", "SP_Ready", "SP_Spin", "SP_Put", "SP_FollowThrough", "SP_Celebration", "SP_Drop", "SP_NoRelease",
        "SP_Foul", "SP_Spare",
    };
    public static readonly string[] PoleVaultClips =
    {
        "PV_Idle", "PV_SetOff", "PV_RunUp", "PV_PoleShift", "PV_PlantWindow", "PV_EarlyPlant", "PV_RunThrough",
        "PV_Swing", "PV_BarFlight", "PV_Cleared", "PV_Failed",
    };

    // The athletes' bones, in the skinned mesh's bone order; paths below the athlete's root.
    public static readonly string[] BonePaths =
    {
        "Hips", "Hips/Spine", "Hips/Spine/Chest", "Hips/Spine/Chest/Neck", "Hips/Spine/Chest/Neck/Head",
        "Hips/Spine/Chest/LeftShoulder", "Hips/Spine/Chest/LeftShoulder/LeftUpperArm",
        "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm",
        "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand",
        "Hips/Spine/Chest/RightShoulder", "Hips/Spine/Chest/RightShoulder/RightUpperArm",
        "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm",
        "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand",
        "Hips/LeftUpperLeg", "Hips/LeftUpperLeg/LeftLowerLeg", "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot",
        "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot/LeftToes",
        "Hips/RightUpperLeg", "Hips/RightUpperLeg/RightLowerLeg", "Hips/RightUpperLeg/RightLowerLeg/RightFoot",
        "Hips/RightUpperLeg/RightLowerLeg/RightFoot/RightToes",
    };
    public const string LeftHandPath = "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand";
    public const string RightHandPath = "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand";
    public const string LeftFootPath = "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot";
    public const string RightFootPath = "Hips/RightUpperLeg/RightLowerLeg/RightFoot";

    // Markers: the camera's target (a child of the root at hip height, its y forward), the ground
    // mark (the root's ground point) and the body mark (below the hips, moving with them).
    public const string CameraTarget = "CameraTarget";
    public const string GroundMark = "GroundMark";
    public const string BodyMarkPath = "Hips/BodyMark";
    public const string BodyObject = "Body";

    // The athlete's kinematic capsules (thighs, shins, trunk) are objects of this name.
    public const string AthleteCollider = "AthleteCollider";

    // The relay's first pair: a collider entering an object of this name sends this message up.
    public const string StepMarker = "StepMarker";
    public const string StepMessage = "OnStep";

    // The carried pole (its root the plant end, its grip child 4.1 m up it) and its clips, under
    // the pole vault source's names.
    public const string PolePrefab = "Equipment/Pole";
    public const string PoleClipSource = "Equipment/PoleAnim";
    public const string PoleGrip = "Grip";

    // The role tags: every stage has one object of each, and the locators find the roles by them.
    // The settings' tag manager defines each one.
    public const string FlowTag = "GameFlow";
    public const string FlythroughTag = "Flythrough";
    public const string AudioTag = "EventAudio";
    public const string InterpolationTag = "Interpolation";
    public const string ControllerTag = "EventController";
    public const string HudTag = "EventHud";
    public const string CameraTag = "EventCamera";
    public const string TrajectoryTag = "Trajectory";
    public const string AthleteSetupTag = "AthleteSetup";
    public const string ResultsGuiTag = "ResultsGui";
    public const string BarTag = "Bar";
    public const string PathSetTag = "PathSet";
    public static readonly string[] RoleTags =
    {
        FlowTag, FlythroughTag, AudioTag, InterpolationTag, ControllerTag, HudTag, CameraTag, TrajectoryTag,
        AthleteSetupTag, ResultsGuiTag, BarTag, PathSetTag,
    };

    // The stages' shared objects: the flythrough parents, the indicators the overlays show, and
    // the running stages' paths and track centre.
    public const string PresentationFlythrough = "PresentationFlythrough";
    public const string SetFlythrough = "SetFlythrough";
    // A flythrough parent carries its camera path and this empty child, which the flythrough
    // controller moves along it.
    public const string FlythroughViewpoint = "Viewpoint";
    public const string IndicatorOne = "IndicatorOne";
    public const string IndicatorTwo = "IndicatorTwo";
    public const string RacePath = "RacePath";
    public const string RunOutPath = "RunOutPath";
    public const string TrackCentre = "TrackCentre";

    // The throwing stages' marks: the point throws are measured from, the launch line (level, down
    // the sector, start to end), the circle's camera anchor, the landing view and the spin view's
    // aim point. The thrower's marker and hand are the bones of these names.
    public const string MeasuringReference = "MeasuringReference";
    public const string LaunchStart = "LaunchStart";
    public const string LaunchEnd = "LaunchEnd";
    public const string CircleAnchor = "CircleAnchor";
    public const string LandingView = "LandingView";
    public const string SpinAim = "SpinAim";
    public const string ThrowerMarkerBone = "BodyMark";
    public const string ThrowerHandBone = "RightHand";
    public const string DiscusPrefab = "Equipment/Discus";
    public const string ShotPrefab = "Equipment/Shot";

    // The levels, in build order: the start-up scene, the menu, then the disciplines' stages by
    // their event number (GameSession.SceneNameForEvent).
    public const string StartupLevel = "Startup";
    public const string MenuLevel = "Menu";
    public static readonly string[] EventLevels =
    {
        "HighJump", "Discus", "LongJump", "HundredMetres", "Javelin", "FifteenHundred", "ShotPut", "FourHundred",
        "Hurdles", "PoleVault",
    };
    // The layer only the UI root's camera draws.
    public const int UILayer = 8;

    // The skins, the fonts their styles use (smallest first; none smaller serves the game), and the
    // styles the event overlays find in the event skin.
    public const string MenuSkin = "UI/MenuSkin";
    public const string EventSkin = "UI/EventSkin";
    public static readonly string[] Fonts = { "Fonts/Sans20", "Fonts/Sans28", "Fonts/Bold36", "Fonts/Bold48", "Fonts/Bold72" };
    public static readonly string[] EventSkinStyles =
    {
        InGameOverlay.ButtonStyle, InGameOverlay.TitleStyle, InGameOverlay.EventsColumnStyle,
        InGameOverlay.PlayerColumnStyle, InGameOverlay.LeavingStyle, InGameOverlay.BestResultStyle,
    };
    // Pictures the overlays load by path.
    public static readonly string[] OverlayPictures =
    {
        InGameOverlay.LeavingBackgroundPath, InGameOverlay.LeavingPicturePath, InGameOverlay.StandingsBackgroundPath,
        InGameOverlay.PageTexturePath,
    };
}
