// The common set-up of the game core's tests: fresh singletons, and in-memory stand-ins for the
// preferences, the clock, the scene, scene loads, the score reports and the log.
using System.Collections.Generic;
using NUnit.Framework;

namespace GameCoreTests
{
    public class GameCoreFixture
    {
        // At 30 frames a second.
        public const double FrameSeconds = 1.0 / 30.0;

        protected MemoryPreferences Store;
        protected TestClock Clock;
        protected SceneDouble Scene;
        protected RecordingReporter Scores;
        protected List<string> Loads;
        protected List<string> Log;

        [SetUp]
        public void SetUpGameCore()
        {
            GameSession.ResetForTests();
            GameSettings.ResetForTests();
            AthleteModifiers.ResetForTests();
            Store = new MemoryPreferences();
            Preferences.Store = Store;
            Clock = new TestClock();
            GameClock.Current = Clock;
            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            Scores = new RecordingReporter();
            ScoreReports.Current = Scores;
            Loads = new List<string>();
            SceneLoader.Override = Loads.Add;
            Log = new List<string>();
            GameLog.Sink = Log.Add;
        }

        [TearDown]
        public void TearDownGameCore()
        {
            GameLog.Sink = null;
            SceneLoader.Override = null;
            ScoreReports.Current = null;
            SceneLocator.Scene = null;
            GameClock.Current = null;
            Preferences.Store = null;
            PeerSession.Current = null;
        }

        // A flow and results in the scene, as a discipline scene has them.
        protected StandInFlow MakeScene(RelayDouble relay, out StandInRecords records)
        {
            StandInFlow flow = new StandInFlow(relay, null);
            records = new StandInRecords(flow);
            flow.SetResults(records);
            if (relay != null)
                relay.Flow = flow;
            Scene.Add(flow, SceneLocator.FlowTag);
            Scene.Add(records, SceneLocator.FlowTag);
            return flow;
        }
    }
}
