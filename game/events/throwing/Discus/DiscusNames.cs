// The discus stage's objects, the athlete's bones and the discus prefab, by the names the
// content gives them.
namespace DiscusEvent
{
    public static class DiscusNames
    {
        public const string MeasuringReference = "DiscusMeasuringReference";
        public const string LaunchStart = "DiscusLaunchStart";
        public const string LaunchEnd = "DiscusLaunchEnd";
        public const string CircleAnchor = "DiscusCircleAnchor";
        public const string LandingView = "DiscusLandingView";
        public const string SpinAim = "DiscusSpinAim";
        public const string MarkerBone = "Bip01 Spine2";
        public const string HandBone = "Bip01 R Hand";
        public const string DiscusPrefab = "Equipment/Discus";
    }
}
