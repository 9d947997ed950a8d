// The common set-up of the game core's tests: fresh singletons, and in-memory stand-ins for the
// preferences, the clock, the scene, scene loads, the score reports and the log.
using System;
using System.Collections.Generic;
using System.Reflection;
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

        // Runs the body once per case, each from a freshly set-up fixture (the runner takes no
        // parameterised tests); a failure names its case.
        protected void ForEachCase(object[][] cases, Action<object[]> body)
        {
            for (int i = 0; i < cases.Length; ++i)
            {
                if (i > 0)
                {
                    RunFixtureMethods(typeof(TearDownAttribute), false);
                    RunFixtureMethods(typeof(SetUpAttribute), true);
                }
                try
                {
                    body(cases[i]);
                }
                catch (AssertionException e)
                {
                    throw new AssertionException("case " + i + " (" + Describe(cases[i]) + "): " + e.Message);
                }
            }
        }

        static string Describe(object[] arguments)
        {
            string[] parts = new string[arguments.Length];
            for (int i = 0; i < arguments.Length; ++i)
                parts[i] = arguments[i] == null ? "null" : arguments[i].ToString();
            return string.Join(", ", parts);
        }

        // The fixture's set-ups from the base class down, or its tear-downs from the derived class up.
        void RunFixtureMethods(Type attribute, bool baseFirst)
        {
            List<MethodInfo> found = new List<MethodInfo>();
            for (Type type = GetType(); type != null; type = type.BaseType)
            {
                foreach (MethodInfo method in type.GetMethods(BindingFlags.Instance | BindingFlags.Public |
                                                              BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
                {
                    if (method.GetCustomAttributes(attribute, false).Length > 0)
                        found.Add(method);
                }
            }
            if (baseFirst)
                found.Reverse();
            foreach (MethodInfo method in found)
                method.Invoke(this, null);
        }

        [TearDown]
        public void TearDownGameCore()
        {
            GameLog.Sink = null;
            SceneLoader.Override = null;
            ScoreReports.Current = null;
            ScoreReports.UseDefault(null);
            SceneLocator.Scene = null;
            GameClock.Current = null;
            Preferences.Store = null;
            PeerSession.Current = null;
        }

        // A flow and results in the scene, as a discipline scene has them, the flow started.
        protected PlainFlow MakeScene(RelayDouble relay, out StandInRecords records)
        {
            PlainFlow flow = new PlainFlow(relay);
            records = new StandInRecords(flow);
            if (relay != null)
                relay.Flow = flow;
            Scene.Add(flow, SceneLocator.FlowTag);
            Scene.Add(records, SceneLocator.FlowTag);
            flow.Start();
            return flow;
        }
    }
}
