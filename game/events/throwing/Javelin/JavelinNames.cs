// The javelin stage's objects, the athlete's bones and the javelin prefab, by the names the
// content gives them.
namespace JavelinEvent
{
    public static class JavelinNames
    {
        public const string ThrowingLine = "JavelinThrowingLine";
        public const string RunUpMarker = "JavelinRunUpMarker";
        public const string LandingView = "JavelinLandingView";
        public const string MarkerBone = "Hips";
        public const string HandBone = "RightHand";
        public const string JavelinPrefab = "Equipment/Javelin";
    }
}
