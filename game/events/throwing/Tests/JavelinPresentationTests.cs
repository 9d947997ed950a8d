// The javelin's presentation rules: the sounds of the run-up and the release, the hint pages
// that follow the run-up's windows on the overlay's indicators (hints off, the watching device),
// the speed bar's scale and the flow's recording of each attempt.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    [TestFixture]
    public class JavelinPresentationTests : GameCoreFixture
    {
        ThrowFlowDouble m_Flow;
        JavelinControllerDouble m_Controller;
        readonly List<GameObject> m_Made = new List<GameObject>();

        [SetUp]
        public void MakeScene()
        {
            m_Flow = new ThrowFlowDouble();
            m_Controller = new JavelinControllerDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
        }

        [TearDown]
        public void DropObjects()
        {
            foreach (GameObject made in m_Made)
                Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        [Test]
        public void ARunUpEndingAt08PlaysFourStepsAndTheShoutOnce()
        {
            JavelinAudio audio = new JavelinAudio();
            audio.OnGameStateChanged(GameState.InAction);
            List<JavelinSound> heard = new List<JavelinSound>();
            for (float progress = 0.0f; progress <= 0.8f; progress += 0.01f)
                heard.Add(audio.Cue(progress, PlayerStateEnum.RunUp));
            // A progress that jumps past two points plays them on two frames.
            audio.OnGameStateChanged(GameState.InAction);
            heard.Add(audio.Cue(0.5f, PlayerStateEnum.RunUp));
            heard.Add(audio.Cue(0.5f, PlayerStateEnum.RunUp));
            heard.Add(audio.Cue(0.5f, PlayerStateEnum.RunUp));
            heard.RemoveAll(s => s == JavelinSound.None);
            CollectionAssert.AreEqual(new[]
            {
                JavelinSound.StepA, JavelinSound.StepB, JavelinSound.StepA, JavelinSound.StepB,
                JavelinSound.StepA, JavelinSound.StepB,
            }, heard);

            Assert.AreEqual(JavelinSound.Throw, audio.Cue(0.0f, PlayerStateEnum.Throwing));
            Assert.AreEqual(JavelinSound.None, audio.Cue(0.5f, PlayerStateEnum.Throwing));
            Assert.AreEqual(JavelinSound.None, audio.Cue(0.0f, PlayerStateEnum.EarlyRelease), "one shout an attempt");
            Assert.AreEqual(JavelinSound.Landing, audio.Cue(0.0f, PlayerStateEnum.Landed));
            Assert.AreEqual(JavelinSound.None, audio.Cue(0.0f, PlayerStateEnum.Landed));
            audio.OnGameStateChanged(GameState.InAction);
            Assert.AreEqual(JavelinSound.Shout, audio.Cue(0.0f, PlayerStateEnum.Overrun), "no whoosh for an overrun");
        }

        [Test]
        public void TheSpeedBarFillsFromTheSlowestToTheFastestRunUp()
        {
            Assert.AreEqual(0.0f, JavelinHud.SpeedValue(0.3f), 1e-6f);
            Assert.AreEqual(1.0f, JavelinHud.SpeedValue(1.0f), 1e-6f);
            Assert.AreEqual(0.5f, JavelinHud.SpeedValue(0.65f), 1e-6f);
        }

        GUITexture Indicator(string name)
        {
            GameObject holder = new GameObject(name);
            m_Made.Add(holder);
            return (GUITexture)holder.AddComponent(typeof(GUITexture));
        }

        JavelinResultsGui MakeOverlay(out GUITexture image, out GUITexture caption)
        {
            image = Indicator(ContentNames.IndicatorOne);
            caption = Indicator(ContentNames.IndicatorTwo);
            JavelinResultsGui overlay = new JavelinResultsGui();
            for (int i = 1; i < overlay.HintImages.Length; ++i)
            {
                overlay.HintImages[i] = new Texture2D(10 * i, 20);
                overlay.HintCaptions[i] = new Texture2D(30, 5 * i);
            }
            overlay.Start();
            return overlay;
        }

        static int Shown(GUITexture indicator, Texture[] textures)
        {
            if (!indicator.enabled)
                return 0;
            return System.Array.IndexOf(textures, indicator.texture);
        }

        [Test]
        public void HintPagesFollowTheRunUpsWindows()
        {
            GUITexture image;
            GUITexture caption;
            JavelinResultsGui overlay = MakeOverlay(out image, out caption);
            m_Controller.SetState(PlayerStateEnum.Ready);
            Assert.AreEqual(2, Shown(image, overlay.HintImages));
            Assert.AreEqual(2, Shown(caption, overlay.HintCaptions));
            Assert.IsTrue(UILayout.Entry13 == image.pixelInset);
            Assert.IsTrue(UILayout.Entry15 == caption.pixelInset);
            m_Controller.SetState(PlayerStateEnum.RunUp);
            Assert.AreEqual(0, Shown(image, overlay.HintImages));
            // progress, page shown
            float[] progress = { 0.22f, 0.23f, 0.69f, 0.7f, 1.0f, 1.01f };
            int[] pages = { 0, 3, 3, 4, 4, 3 };
            for (int i = 0; i < progress.Length; ++i)
            {
                m_Controller.Progress = progress[i];
                overlay.OnUpdate();
                Assert.AreEqual(pages[i], Shown(image, overlay.HintImages), "at " + progress[i]);
                Assert.AreEqual(pages[i], Shown(caption, overlay.HintCaptions), "at " + progress[i]);
            }
            m_Controller.Progress = 0.8f;
            overlay.OnUpdate();
            Assert.IsTrue(new Rect(400.0f, 100.0f, 40.0f, 20.0f) == image.pixelInset);
            Assert.IsTrue(new Rect(512.0f - 15.0f, 668.0f - 20.0f, 30.0f, 20.0f) == caption.pixelInset);
            m_Controller.Progress = 0.3f;
            overlay.OnUpdate();
            Assert.IsTrue(UILayout.Entry14 == image.pixelInset);
            Assert.IsTrue(UILayout.Entry17 == caption.pixelInset);
            m_Flow.Raise(GameState.AttemptOver);
            Assert.AreEqual(1, Shown(image, overlay.HintImages));
            Assert.IsFalse(caption.enabled);
        }

        [Test]
        public void HintsOffLeaveTheFirstPageAndTheWatchingDeviceNone()
        {
            GameSettings.Instance.ShowInstructions = false;
            GUITexture image;
            GUITexture caption;
            JavelinResultsGui overlay = MakeOverlay(out image, out caption);
            m_Controller.SetState(PlayerStateEnum.Ready);
            Assert.IsFalse(image.enabled);
            m_Flow.Raise(GameState.GetReady);
            Assert.AreEqual(1, Shown(image, overlay.HintImages));

            GameSettings.Instance.ShowInstructions = true;
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            GameSession.Instance.NetworkTurn = 1;
            m_Flow.Raise(GameState.AttemptOver);
            Assert.IsFalse(image.enabled);
            m_Controller.SetState(PlayerStateEnum.RunUp);
            m_Controller.Progress = 0.8f;
            overlay.OnUpdate();
            Assert.IsFalse(image.enabled);
            Assert.IsFalse(caption.enabled);
        }

        JavelinFlow MakeFlow(out JavelinScoring results)
        {
            results = new JavelinScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            Scene.Add(results, SceneLocator.FlowTag);
            JavelinFlow flow = new JavelinFlow();
            flow.Start();
            flow.AttemptCount = 2;
            return flow;
        }

        [Test]
        public void TheFlowRecordsEachAttemptOnce()
        {
            ForEachCase(new object[][]
            {
                // states in order, game state, recorded value and success (value -1: nothing)
                new object[] { new[] { PlayerStateEnum.Landed, PlayerStateEnum.Celebrate }, GameState.InAction, 81.5f, true },
                new object[] { new[] { PlayerStateEnum.Overrun, PlayerStateEnum.NoMark }, GameState.InAction, 0.0f, false },
                new object[] { new[] { PlayerStateEnum.EarlyRelease }, GameState.InAction, 0.0f, false },
                new object[] { new[] { PlayerStateEnum.NoMark }, GameState.AttemptOver, -1.0f, false },
                new object[] { new[] { PlayerStateEnum.Flight, PlayerStateEnum.Landed }, GameState.InAction, -1.0f, false },
            }, c =>
            {
                JavelinScoring results;
                JavelinFlow flow = MakeFlow(out results);
                flow.SetGameState((GameState)c[1]);
                m_Controller.Distance = 81.5f;
                m_Controller.Success = true;
                foreach (PlayerStateEnum state in (PlayerStateEnum[])c[0])
                {
                    if (state == PlayerStateEnum.NoMark || state == PlayerStateEnum.Overrun)
                    {
                        m_Controller.Distance = 0.0f;
                        m_Controller.Success = false;
                    }
                    m_Controller.SetState(state);
                }
                Dictionary<int, ValueSuccessAttempt> table = results.AttemptTables[CurrentPlayerEnum.PlayerOne];
                if ((float)c[2] < 0.0f)
                {
                    Assert.AreEqual(0, table.Count);
                    return;
                }
                Assert.AreEqual(1, table.Count);
                Assert.AreEqual((float)c[2], table[2].Value);
                Assert.AreEqual((bool)c[3], table[2].Success);
            });
        }
    }
}
