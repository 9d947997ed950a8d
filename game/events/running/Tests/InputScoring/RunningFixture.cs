// The game core's test set-up with scripted touches and athletes whose modifiers are reset.
using GameCoreTests;
using NUnit.Framework;

namespace RunningInputScoringTests
{
    public class RunningFixture : GameCoreFixture
    {
        protected ScriptedTouches Touches;

        [SetUp]
        public void SetUpRunning()
        {
            Touches = new ScriptedTouches();
            TouchSource.Current = Touches;
            AthleteModifiers.Instance.Reset(0);
        }

        [TearDown]
        public void TearDownRunning()
        {
            TouchSource.Current = null;
        }
    }
}
