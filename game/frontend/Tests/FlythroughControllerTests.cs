// The flythrough controller on engine objects beside a real camera path: one frame's move, a
// halted controller, a path that ends without looping; then a flythrough scene (two controllers
// under the parent names, one under another parent) driven by the core's manager over a flow
// double: state changes, pause and resume.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace FrontendTests
{
    [TestFixture]
    public class FlythroughControllerTests
    {
        // The manager as a discipline's: registration by the flythroughs' parents.
        class ParentNamedFlythroughs : FlythroughCameraManager
        {
            protected override void RegisterFlythroughs()
            {
                RegisterFlythroughsByParent();
            }
        }

        // The scene's objects from the engine; the flow double found under the flow's tag.
        class FlythroughScene : ISceneQuery
        {
            readonly EngineSceneQuery m_Engine = new EngineSceneQuery();
            public IGameFlow Flow;

            public object FindComponentWithTag(string tag, Type type)
            {
                return tag == SceneLocator.FlowTag && type.IsInstanceOfType(Flow) ? Flow : null;
            }

            public object[] FindObjectsOfType(Type type)
            {
                return m_Engine.FindObjectsOfType(type);
            }
        }

        readonly List<GameObject> m_Made = new List<GameObject>();
        List<string> m_Log;
        float m_Step;

        [SetUp]
        public void CaptureLog()
        {
            m_Log = new List<string>();
            GameLog.Sink = m_Log.Add;
        }

        [TearDown]
        public void DestroyMade()
        {
            foreach (GameObject made in m_Made)
            {
                if (made)
                    Object.DestroyImmediate(made);
            }
            m_Made.Clear();
            SceneLocator.Scene = null;
            GameLog.Sink = null;
        }

        GameObject Make(string name, Transform parent, Vector3 position)
        {
            GameObject made = new GameObject(name);
            if (parent == null)
                m_Made.Add(made);
            else
                made.transform.parent = parent;
            made.transform.position = position;
            return made;
        }

        // A parent holding a bent three-point path and, beside it, a controller whose frames last
        // m_Step seconds.
        FlythoughController MakeFlythrough(string parentName, Vector3 origin)
        {
            Transform parent = Make(parentName, null, origin).transform;
            GameObject pathObject = Make("Path", parent, origin);
            Vector3[] layout = { new Vector3(0f, 2f, 0f), new Vector3(10f, 2f, 0f), new Vector3(10f, 6f, 20f) };
            foreach (Vector3 point in layout)
                Make("Point", pathObject.transform, origin + point).AddComponent(typeof(PathPoint));
            pathObject.AddComponent(typeof(CameraPath));
            FlythoughController controller =
                (FlythoughController)Make("Camera", parent, origin + new Vector3(0f, 30f, -5f)).AddComponent(typeof(FlythoughController));
            controller.frameTime = () => m_Step;
            return controller;
        }

        static void AssertNear(Vector3 expected, Vector3 actual, string message)
        {
            Assert.AreEqual(0f, Vector3.Distance(expected, actual), 1e-4f, message + ": " + expected + " vs " + actual);
        }

        [Test]
        public void ResetPutsTheCameraAtThePathsStartLookingAlongIt()
        {
            FlythoughController controller = MakeFlythrough(ContentNames.PresentationFlythrough, Vector3.Zero);
            Assert.IsNotNull(controller.path, "the path beside it");
            Assert.IsTrue(controller.finished, "halted until the manager starts it");
            Assert.AreEqual(10f, controller.duration);
            Assert.IsTrue(controller.loop);
            controller.distance = 7f;
            controller.ResetToStart();
            AssertNear(controller.path.PointAt(0f), controller.transform.position, "at the start");
            Vector3 ahead = controller.path.PointAt(0.1f) - controller.path.PointAt(0f);
            AssertNear(ahead.Normalized, controller.transform.forward, "looking at the point at 0.1");
            Assert.AreEqual(0f, controller.distance);
        }

        [Test]
        public void AFrameMovesHalfwayToTheTargetAndAHaltedControllerStays()
        {
            FlythoughController controller = MakeFlythrough(ContentNames.PresentationFlythrough, Vector3.Zero);
            controller.finished = false;
            Vector3 before = controller.transform.position;
            m_Step = 5f;
            controller.Update();
            Vector3 target = controller.path.PointAt(0.5f);
            AssertNear(Vector3.Lerp(before, target, 0.5f), controller.transform.position, "midway to the point at 0.5");
            AssertNear((target - controller.transform.position).Normalized, controller.transform.forward, "looking at it");
            Assert.AreEqual(5f, controller.distance);

            controller.finished = true;
            Vector3 halted = controller.transform.position;
            controller.Update();
            AssertNear(halted, controller.transform.position, "a halted controller stays");
            Assert.AreEqual(5f, controller.distance);
        }

        [Test]
        public void WithoutLoopItHaltsOnceTheDistancePassesTheLimit()
        {
            FlythoughController controller = MakeFlythrough(ContentNames.SetFlythrough, Vector3.Zero);
            controller.loop = false;
            controller.limit = 2f;
            controller.finished = false;
            m_Step = 1f;
            controller.Update();
            controller.Update();
            Assert.IsFalse(controller.finished, "at the limit it still moves");
            Vector3 last = controller.transform.position;
            controller.Update();
            Assert.AreEqual(3f, controller.distance);
            controller.Update();
            Assert.IsTrue(controller.finished, "past the limit");
            Assert.AreEqual(3f, controller.distance, "the halting frame does not move");
            controller.loop = true;
            controller.finished = false;
            controller.Update();
            controller.Update();
            Assert.AreEqual(5f, controller.distance, "a looping controller never halts itself");
            Assert.AreNotEqual(last, controller.transform.position);
        }

        [Test]
        public void WithoutAPathOrADurationItStaysWithOneLogLine()
        {
            GameObject alone = Make("Alone", null, new Vector3(1f, 2f, 3f));
            FlythoughController lost = (FlythoughController)alone.AddComponent(typeof(FlythoughController));
            lost.finished = false;
            lost.ResetToStart();
            lost.Update();
            AssertNear(new Vector3(1f, 2f, 3f), alone.transform.position, "no path, no move");
            CollectionAssert.AreEqual(new[] { "Flythrough: Alone has no camera path beside it and stays where it is" }, m_Log);

            m_Log.Clear();
            FlythoughController stopped = MakeFlythrough(ContentNames.SetFlythrough, Vector3.Zero);
            stopped.duration = 0f;
            stopped.finished = false;
            Vector3 before = stopped.transform.position;
            m_Step = 1f;
            stopped.Update();
            stopped.Update();
            AssertNear(before, stopped.transform.position, "no duration, no move");
            Assert.AreEqual(1, m_Log.Count);
            StringAssert.Contains("has a duration of 0 s", m_Log[0]);
        }

        [Test]
        public void TheManagerRunsTheFlythroughsRegisteredByTheirParentsNames()
        {
            FlythoughController presentation = MakeFlythrough(ContentNames.PresentationFlythrough, Vector3.Zero);
            FlythoughController set = MakeFlythrough(ContentNames.SetFlythrough, new Vector3(100f, 0f, 0f));
            FlythoughController other = MakeFlythrough("SomeOtherFlythrough", new Vector3(-100f, 0f, 0f));
            FlowDouble flow = new FlowDouble();
            SceneLocator.Scene = new FlythroughScene { Flow = flow };
            ParentNamedFlythroughs manager = new ParentNamedFlythroughs();
            flow.Paused.Add(manager);
            manager.Start();
            Assert.AreEqual(2, manager.Flythroughs.Count, "the third parent's is left out");
            Assert.AreSame(presentation, manager.Flythroughs[GameState.Presentation]);
            Assert.AreSame(set, manager.Flythroughs[GameState.GetReady]);

            m_Step = (float)GameCoreFixture.FrameSeconds;
            flow.Enter(GameState.Presentation);
            Assert.AreSame(presentation.transform, manager.ActiveCamera);
            for (int frame = 0; frame < 30; ++frame)
            {
                presentation.Update();
                set.Update();
            }
            Assert.AreEqual(1f, presentation.distance, 1e-4);
            Assert.AreEqual(0f, set.distance, "the other waits");

            flow.Enter(GameState.GetReady);
            Assert.IsTrue(presentation.finished, "the presentation halts");
            Assert.IsFalse(set.finished);
            AssertNear(set.path.PointAt(0f), set.transform.position, "the set flythrough restarts at its path's start");
            Assert.AreSame(set.transform, manager.ActiveCamera);
            Vector3 halted = presentation.transform.position;
            presentation.Update();
            set.Update();
            AssertNear(halted, presentation.transform.position, "halted where it was");

            float distance = set.distance;
            Vector3 paused = set.transform.position;
            flow.SetPaused(true);
            set.Update();
            AssertNear(paused, set.transform.position, "paused");
            flow.SetPaused(false);
            set.Update();
            Assert.AreEqual(distance + m_Step, set.distance, 1e-5, "resumed from the same distance");
            Assert.IsTrue(other.finished, "never started");
        }
    }
}
