// The shot put camera in the action and the presentation: the spin view holds through the put
// until the shot has left the hand, and a flythrough that ends (null) leaves the camera following
// the last one.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using ShotputEvent;

namespace ThrowingEventTests
{
    public class FlythroughDouble : IFlythroughManager
    {
        public event Action<Transform> ActiveCameraChanged;
        public Transform ActiveCamera { get; private set; }

        public void Change(Transform flythrough)
        {
            ActiveCamera = flythrough;
            ActiveCameraChanged(flythrough);
        }
    }

    [TestFixture]
    public class ShotputCameraTests : GameCoreFixture
    {
        readonly List<GameObject> m_Made = new List<GameObject>();
        ThrowFlowDouble m_Flow;
        ShotputControllerDouble m_Controller;
        FlythroughDouble m_Flythroughs;
        ShotputCamera m_Camera;

        GameObject Made(string name, Vector3 position)
        {
            GameObject made = new GameObject(name);
            made.transform.position = position;
            m_Made.Add(made);
            return made;
        }

        [SetUp]
        public void MakeCamera()
        {
            m_Flow = new ThrowFlowDouble();
            m_Controller = new ShotputControllerDouble();
            m_Flythroughs = new FlythroughDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            Scene.Add(m_Flythroughs, SceneLocator.FlythroughTag);
            Made(ContentNames.CircleAnchor, new Vector3(0.0f, 0.0f, 0.0f));
            Made(ContentNames.LandingView, new Vector3(0.0f, 3.0f, 20.0f));
            Made(ContentNames.SpinAim, new Vector3(0.0f, 0.0f, 30.0f));
            m_Camera = Made("Camera", Vector3.Zero).AddComponent(typeof(ShotputCamera)) as ShotputCamera;
            m_Camera.Start();
        }

        [TearDown]
        public void DropObjects()
        {
            m_Camera.OnDestroy();
            foreach (GameObject made in m_Made)
                OrvikEngine.Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        // How nearly the camera looks at the point: 1 straight at it.
        float Facing(Vector3 point)
        {
            Transform camera = m_Camera.transform;
            return Vector3.Dot(camera.forward, (point - camera.position).Normalized);
        }

        [Test]
        public void ThePutKeepsTheSpinViewUntilTheShotLeavesTheHand()
        {
            Vector3 release = new Vector3(1.0f, 1.5f, 0.5f);
            Vector3 shot = new Vector3(-4.0f, 2.0f, 8.0f);
            m_Controller.ReleasePosition = release;
            m_Controller.FocusTransform = Made("Shot", shot).transform;
            m_Flow.Raise(GameState.InAction);
            m_Controller.SetState(PlayerStateEnum.Release);
            m_Camera.OnUpdate();
            Assert.AreEqual(1.0f, Facing(release), 1e-4f, "the spin view looks at the release point");
            Assert.Less(Facing(shot), 0.99f);
            m_Controller.Thrown = true;
            m_Camera.OnUpdate();
            Assert.AreEqual(1.0f, Facing(shot), 1e-4f, "the shot's view once it is thrown");
        }

        [Test]
        public void AFlythroughEndingKeepsTheLastOneAsTarget()
        {
            Transform flythrough = Made("Flythrough", new Vector3(10.0f, 4.0f, -6.0f)).transform;
            m_Flythroughs.Change(flythrough);
            Assert.AreEqual(flythrough.position, m_Camera.transform.position, "the camera jumps to a new flythrough");
            m_Flythroughs.Change(null);
            Assert.AreEqual(flythrough.position, m_Camera.transform.position, "an ending moves nothing");
            m_Camera.transform.position = new Vector3(-30.0f, 0.0f, 0.0f);
            m_Flow.State = GameState.Presentation;
            m_Camera.OnUpdate();
            Assert.AreEqual(1.0f, Facing(flythrough.position), 1e-4f, "still following the last flythrough");
            Vector3 apart = flythrough.position - m_Camera.transform.position;
            apart.y = 0.0f;
            Assert.AreEqual(m_Camera.Distance, apart.Length, 1e-3f);
        }
    }
}
