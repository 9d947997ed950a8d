// The common set-up of the running-event tests: a fresh session, an in-memory scene for the
// tag look-ups and a captured log; the engine objects a test makes go with it.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace RunningEventTests
{
    public class RunningFixture
    {
        protected TaggedScene Scene;
        protected List<string> Log;
        readonly List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void SetUpRunningScene()
        {
            GameSession.ResetForTests();
            AthleteModifiers.ResetForTests();
            Scene = new TaggedScene();
            SceneLocator.Scene = Scene;
            Log = new List<string>();
            GameLog.Sink = Log.Add;
        }

        [TearDown]
        public void TearDownRunningScene()
        {
            foreach (GameObject gameObject in made)
            {
                if (gameObject)
                    Object.DestroyImmediate(gameObject);
            }
            made.Clear();
            GameLog.Sink = null;
            SceneLocator.Scene = null;
        }

        protected GameObject Make(string name)
        {
            GameObject gameObject = new GameObject(name);
            made.Add(gameObject);
            return gameObject;
        }
    }
}
