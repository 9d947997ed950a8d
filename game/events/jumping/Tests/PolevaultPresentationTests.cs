// What the player sees around a vault: the overlay's help panels as a real controller runs the
// attempt (the plant's only from the valid plant point), the help pictures on real indicators with
// the help setting off and on the watching device, the players' panels, the HUD's speed meter, bar
// buttons and result over a real UI root (the overlay's current result following it), and the
// camera's views through the attempt.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;
using ToolkitTests;

namespace JumpingEventTests
{
    // The HUD's slides run as named routines in the engine; here they do nothing.
    public class QuietPolevaultHud : PolevaultHud
    {
        protected internal override void StartSlide(string routine) { }
        protected internal override void StopSlide(string routine) { }
    }

    // The overlay's GUI calls, recorded in place of drawing.
    public class RecordingVaultOverlay : PolevaultResultsGui
    {
        public readonly List<string> Drawn = new List<string>();

        protected internal override void Label(Rect position, string text, string styleName) { Drawn.Add(text); }
        protected internal override void DrawTexture(Rect position, Texture texture)
        {
            Drawn.Add(texture == validMark ? "valid" : texture == failedMark ? "failed" : "icon");
        }
        protected internal override void BeginGroup(Rect position) { }
        protected internal override void EndGroup() { }

        public string Take()
        {
            string text = string.Join("|", Drawn.ToArray());
            Drawn.Clear();
            return text;
        }
    }

    [TestFixture]
    public class PolevaultPresentationTests : JumpingFixture
    {
        const float Dt = 0.01f;

        PolevaultTestController m_Controller;
        PolevaultResultsGui m_Overlay;
        readonly List<Object> m_Made = new List<Object>();

        [SetUp]
        public void MakeVault()
        {
            AddFlowDouble();
            Scene.Add(new PolevaultPathsDouble(), DisciplineSceneTags.Trajectory);
            Scene.Add(new BarDouble(), HighjumpEvent.HighjumpLocator.BarTag);
            m_Controller = new PolevaultTestController();
            m_Controller.frameTime = () => Dt;
            m_Controller.Start();
            m_Overlay = new PolevaultResultsGui { Flow = Flow, controller = m_Controller };
            m_Controller.PlayerStateChanged += m_Overlay.OnAthleteStateChanged;
            Flow.GameStateChanged += m_Overlay.OnJumpGameStateChanged;
        }

        [TearDown]
        public void DestroyMade()
        {
            foreach (Object made in m_Made)
                Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        // The panels the overlay went through, each change once.
        class PanelTrail
        {
            readonly PolevaultResultsGui m_Overlay;
            readonly List<string> m_Seen = new List<string>();

            public PanelTrail(PolevaultResultsGui overlay)
            {
                m_Overlay = overlay;
            }

            public void Note()
            {
                string panel = m_Overlay.helpPanel.ToString();
                if (m_Seen.Count == 0 || m_Seen[m_Seen.Count - 1] != panel)
                    m_Seen.Add(panel);
            }

            public override string ToString() { return string.Join(" ", m_Seen.ToArray()); }
        }

        // Frames of the controller and the overlay until the state is another or the plant point
        // is reached (plantAt below 0: no plant).
        void RunUntilPlant(PanelTrail trail, float plantAt)
        {
            while (m_Controller.State != PlayerStateEnum.AttemptOver)
            {
                if (plantAt >= 0.0f && m_Controller.State == PlayerStateEnum.PlantWindow && m_Controller.Progress >= plantAt)
                {
                    m_Controller.PlantSwipe();
                    plantAt = -1.0f;
                }
                PolevaultPerformanceModel.Instance.Rating = 1.0f;
                m_Controller.OnUpdate();
                m_Overlay.OnUpdate();
                trail.Note();
                if (m_Controller.State == PlayerStateEnum.BarFlight)
                    break;
            }
        }

        [Test]
        public void TheHelpFollowsTheVaultAndThePlantHelpComesOnlyFromTheValidPlantPoint()
        {
            // plant at this plant-window progress (below 0: none), the state it gave, the panels seen
            ForEachCase(new[] {
                new object[] { 0.7f, PlayerStateEnum.BarFlight, "1 2 3 0 4 0 5 0" },
                new object[] { 0.3f, PlayerStateEnum.AttemptOver, "1 2 3 0 4 0" },
                new object[] { -1.0f, PlayerStateEnum.AttemptOver, "1 2 3 0 4 0 5 0" },
            }, c => {
                PanelTrail trail = new PanelTrail(m_Overlay);
                Flow.Raise(GameState.Presentation);
                trail.Note();
                Flow.Raise(GameState.AttemptStart);
                trail.Note();
                Flow.Raise(GameState.InAction);
                trail.Note();
                m_Controller.StartRun();
                trail.Note();
                RunUntilPlant(trail, (float)c[0]);
                Assert.AreEqual((PlayerStateEnum)c[1], m_Controller.State);
                Assert.AreEqual((string)c[2], trail.ToString());
                Flow.Raise(GameState.AttemptOver);
                Assert.AreEqual(1, m_Overlay.helpPanel, "continue after the attempt");
                Flow.Raise(GameState.EventOver);
                Assert.AreEqual(0, m_Overlay.helpPanel, "none once the event is over");
            });
        }

        GUITexture Indicator(string name)
        {
            GameObject holder = new GameObject(name);
            m_Made.Add(holder);
            GUITexture element = (GUITexture)holder.AddComponent(typeof(GUITexture));
            element.enabled = false;
            return element;
        }

        // Picture k is 100 + k wide and 50 + k high.
        void GivePictures()
        {
            m_Overlay.IndicatorOne = Indicator("One");
            m_Overlay.IndicatorTwo = Indicator("Two");
            Texture[] pictures = new Texture[9];
            for (int k = 1; k <= pictures.Length; ++k)
            {
                pictures[k - 1] = new Texture2D(100 + k, 50 + k);
                m_Made.Add(pictures[k - 1]);
            }
            m_Overlay.helpPictures = pictures;
        }

        string Shown(GUITexture element)
        {
            if (!element.enabled)
                return "-";
            int picture = System.Array.IndexOf(m_Overlay.helpPictures, element.texture) + 1;
            Rect r = element.pixelInset;
            return picture + "@" + r.X + "," + r.Y + "," + r.Width + "," + r.Height;
        }

        string Indicators()
        {
            return Shown(m_Overlay.IndicatorOne) + " " + Shown(m_Overlay.IndicatorTwo);
        }

        [Test]
        public void WithTheHelpOffOnlyTheContinuePictureShowsAndThePanelIsKeptForLater()
        {
            GivePictures();
            GameSettings.Instance.ShowInstructions = false;
            Flow.Raise(GameState.Presentation);
            Assert.AreEqual("1@668,100,258,137 -", Indicators());
            Flow.Raise(GameState.AttemptStart);
            Assert.AreEqual("- -", Indicators());
            Assert.AreEqual(2, m_Overlay.helpPanel);

            GameSettings.Instance.ShowInstructions = true;
            m_Overlay.RestoreIndicators();
            Assert.AreEqual("2@461,200,102,52 3@460.5,615,103,53", Indicators(), "the kept panel at the refresh");
            m_Overlay.SetVisible(true);
            Assert.AreEqual("- -", Indicators(), "paused");
            m_Overlay.SetVisible(false);
            Assert.AreEqual("2@461,200,102,52 3@460.5,615,103,53", Indicators(), "resumed");
        }

        [Test]
        public void TheWatchingDeviceShowsNoHelpAndNoBarButtons()
        {
            // two devices, this device's turn, the pictures at panel 1, at panel 3, the buttons at the bar's set
            ForEachCase(new[] {
                new object[] { false, false, "1@668,100,258,137 -", "4@249,200,526,107 5@348,600,328,68", true },
                new object[] { true, true, "1@668,100,258,137 -", "4@249,200,526,107 5@348,600,328,68", true },
                new object[] { true, false, "- -", "- -", false },
            }, c => {
                GameSession.Instance.GameMode = (bool)c[0] ? GameModeEnum.TwoDevices : GameModeEnum.SinglePlayer;
                Flow.LocalTurn = (bool)c[1];
                GivePictures();
                Flow.Raise(GameState.GetReady);
                Assert.AreEqual((string)c[2], Indicators());
                m_Controller.SetState(PlayerStateEnum.Ready);
                Assert.AreEqual((string)c[3], Indicators());

                UIRoot root = UIRootScene.MakeRoot(32);
                try
                {
                    PolevaultHud hud = MakeHud();
                    Flow.Raise(GameState.AttemptStart);
                    bool shown = (bool)c[4];
                    Assert.AreEqual(!shown, hud.raiseButton.hidden, "raise");
                    Assert.AreEqual(!shown, hud.lowerButton.hidden, "lower");
                    Assert.AreEqual(!shown, hud.confirmButton.hidden, "confirm");
                    Flow.Raise(GameState.InAction);
                    Assert.IsTrue(hud.raiseButton.hidden && hud.confirmButton.hidden, "gone once the attempt runs");
                }
                finally
                {
                    UIRootScene.Destroy(root);
                }
            });
        }

        // On an object of its own, so that the overlay finds it alive.
        PolevaultHud MakeHud()
        {
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            GameObject holder = new GameObject("Hud");
            m_Made.Add(holder);
            QuietPolevaultHud hud = (QuietPolevaultHud)holder.AddComponent(typeof(QuietPolevaultHud));
            hud.Start();
            hud.BuildWidgets();
            Assert.IsTrue(hud.Built);
            return hud;
        }

        [Test]
        public void TheResultShowsFromTheBarsSetUntilTheAthleteSetsOffAndAgainOnceTheVaultIsDecided()
        {
            UIRoot root = UIRootScene.MakeRoot(32);
            try
            {
                PolevaultHud hud = MakeHud();
                BarDouble bar = new BarDouble();
                bar.SetHeight(1.5f);
                RecordingVaultOverlay overlay = new RecordingVaultOverlay();
                overlay.Flow = Flow;
                overlay.hud = hud;
                overlay.bar = bar;
                // game state or athlete state, what the HUD shows, the overlay's labels
                object[][] steps = {
                    new object[] { GameState.AttemptStart, "label bar rows", "Player 1|1.50|m" },
                    new object[] { GameState.InAction, "label bar rows", "Player 1|1.50|m" },
                    new object[] { PlayerStateEnum.SetOff, "", "" },
                    new object[] { PlayerStateEnum.RunUp, "", "" },
                    new object[] { PlayerStateEnum.Failed, "label bar rows", "Player 1|1.50|m" },
                    new object[] { GameState.AttemptOver, "label bar rows", "Player 1|1.50|m" },
                    new object[] { GameState.EventOver, "", "" },
                    new object[] { GameState.Standings, "bar", "Player 1|1.50|m" },
                };
                foreach (object[] step in steps)
                {
                    if (step[0] is GameState)
                        Flow.Raise((GameState)step[0]);
                    else
                        m_Controller.SetState((PlayerStateEnum)step[0]);
                    List<string> shown = new List<string>();
                    if (!hud.label.hidden) shown.Add("label");
                    if (hud.BarShownUnpaused) shown.Add("bar");
                    if (hud.RowsShownUnpaused) shown.Add("rows");
                    Assert.AreEqual((string)step[1], string.Join(" ", shown.ToArray()), step[0] + ": the HUD");
                    overlay.DrawPlayPage();
                    Assert.AreEqual((string)step[2], overlay.Take(), step[0] + ": current result ");
                }
            }
            finally
            {
                UIRootScene.Destroy(root);
            }
        }

        [Test]
        public void APlayersPanelMarksEachAttemptAndGivesAVoidOneNoHeight()
        {
            StandInRecords records = new StandInRecords(Flow);
            Flow.Raise(GameState.Welcome);
            records.SubmitAttempt(1, new ValueSuccessAttempt(5.3f, true), CurrentPlayerEnum.PlayerOne);
            records.SubmitAttempt(2, new ValueSuccessAttempt(0.0f, false), CurrentPlayerEnum.PlayerOne);
            RecordingVaultOverlay overlay = new RecordingVaultOverlay { Flow = Flow, eventResults = records };
            overlay.validMark = new Texture2D(2, 2);
            overlay.failedMark = new Texture2D(2, 2);
            m_Made.Add(overlay.validMark);
            m_Made.Add(overlay.failedMark);
            Flow.Raise(GameState.AttemptOver);
            overlay.DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 0.0f);
            Assert.AreEqual("Player 1|icon|valid|1. 5.30 m|icon|failed|2. -|icon", overlay.Take());
            overlay.DrawPlayerPanel(CurrentPlayerEnum.PlayerTwo, 0.0f);
            Assert.AreEqual("Player 2|icon|icon|icon", overlay.Take(), "no attempts yet");
            Flow.Raise(GameState.EventOver);
            overlay.DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 0.0f);
            Assert.AreEqual("Player 1|Points: " + records.EventPointsOne + "|icon|valid|1. 5.30 m|icon|failed|2. -|icon",
                            overlay.Take(), "the points once the event is over");
            Assert.AreNotEqual(0, records.EventPointsOne);
        }

        [Test]
        public void TheSpeedMeterStartsJustAboveEmptyAndFillsFromTheFloorSpeedToTheTop()
        {
            UIRoot root = UIRootScene.MakeRoot(32);
            try
            {
                PolevaultHud hud = MakeHud();
                Flow.Raise(GameState.AttemptStart);
                Assert.IsTrue(hud.meter.hidden, "no meter while the bar is set");
                PolevaultPerformanceModel.Instance.Rating = 0.65f;
                Flow.Raise(GameState.InAction);
                Assert.AreEqual(0.01f, hud.meter.value, 1e-6f, "before the first frame");
                Assert.IsFalse(hud.meter.hidden || hud.meterBar.hidden, "shown with the attempt");
                // run speed, meter
                float[][] speeds = {
                    new[] { 0.2f, 0.0f }, new[] { 0.3f, 0.0f }, new[] { 0.65f, 0.5f }, new[] { 1.0f, 1.0f }, new[] { 1.2f, 1.0f },
                };
                foreach (float[] s in speeds)
                {
                    PolevaultPerformanceModel.Instance.Rating = s[0];
                    hud.OnUpdate();
                    Assert.AreEqual(s[1], hud.meter.value, 1e-5f, "speed " + s[0]);
                }
                Flow.Raise(GameState.AttemptOver);
                Assert.IsTrue(hud.meter.hidden, "gone after the attempt");
            }
            finally
            {
                UIRootScene.Destroy(root);
            }
        }

        [Test]
        public void TheCameraWatchesTheMeasurePointFromTheSideThenFromAboveFromThePlantWindowOn()
        {
            GameObject mark = new GameObject("Mark");
            m_Made.Add(mark);
            m_Controller.measurePoint = mark.transform;
            PolevaultCamera camera = new PolevaultCamera { controller = m_Controller };
            Assert.AreEqual(0.01f, camera.distance);
            // game state or athlete state, target is the mark, offset, look offset, follow distance
            object[][] steps = {
                new object[] { GameState.Presentation, false, Vector3.Zero, Vector3.Zero, 1.0f },
                new object[] { GameState.GetReady, false, Vector3.Zero, Vector3.Zero, 0.1f },
                new object[] { GameState.InAction, true, new Vector3(-7, 2, 0), new Vector3(0, 1.5f, -1.5f), 0.1f },
                new object[] { PlayerStateEnum.RunUp, true, new Vector3(-7, 2, 0), new Vector3(0, 1.5f, -1.5f), 0.1f },
                new object[] { PlayerStateEnum.PoleShift, true, new Vector3(-7, 2, 0), new Vector3(0, 1.5f, -1.5f), 0.1f },
                new object[] { PlayerStateEnum.PlantWindow, true, new Vector3(-2, 3, 3), Vector3.Zero, 0.1f },
                new object[] { PlayerStateEnum.BarFlight, true, new Vector3(-2, 3, 3), Vector3.Zero, 0.1f },
            };
            foreach (object[] step in steps)
            {
                if (step[0] is GameState)
                    camera.OnGameStateChanged((GameState)step[0]);
                else
                    camera.OnPlayerStateChanged((PlayerStateEnum)step[0]);
                Assert.AreEqual((bool)step[1], camera.target == mark.transform, step[0] + " target");
                Assert.AreEqual((Vector3)step[2], camera.offset, step[0] + " offset");
                Assert.AreEqual((Vector3)step[3], camera.lookOffset, step[0] + " look offset");
                Assert.AreEqual((float)step[4], camera.distance, step[0] + " distance");
            }
            camera.target = null;
            camera.OnFlythroughChanged(null);
            Assert.IsNull(camera.target, "no flythrough leaves the target");
        }

        static void Near(Vector3 expected, Vector3 actual, string message)
        {
            Assert.AreEqual(0.0f, Vector3.Distance(expected, actual), 0.01f, message + ": " + actual);
        }

        [Test]
        public void TheCameraStandsAtTheFixedMountWhileTheBarIsSetAndCirclesTheMeasurePointAfterTheVault()
        {
            GameObject mark = new GameObject("Mark");
            GameObject mount = new GameObject("Mount");
            GameObject holder = new GameObject("Camera");
            m_Made.AddRange(new Object[] { mark, mount, holder });
            m_Controller.measurePoint = mark.transform;
            mount.transform.position = new Vector3(6.5f, 3.0f, -9.0f);
            mount.transform.rotation = Quaternion.Euler(0.0f, 30.0f, 0.0f);
            PolevaultCamera camera = (PolevaultCamera)holder.AddComponent(typeof(PolevaultCamera));
            camera.controller = m_Controller;
            camera.flow = Flow;
            camera.fixedMount = mount.transform;

            holder.transform.position = new Vector3(1.0f, 1.0f, 1.0f);
            Flow.State = GameState.InAction;
            camera.OnUpdate();
            Near(new Vector3(1.0f, 1.0f, 1.0f), holder.transform.position, "no target: the attempt's view waits");

            Flow.State = GameState.AttemptStart;
            camera.OnUpdate();
            Near(mount.transform.position, holder.transform.position, "the fixed mount");
            Assert.AreEqual(0.0f, Quaternion.Angle(mount.transform.rotation, holder.transform.rotation), 0.01f);

            mark.transform.position = new Vector3(0.0f, 0.0f, 2.0f);
            holder.transform.position = new Vector3(10.0f, 4.0f, 2.0f);
            Flow.State = GameState.AttemptOver;
            for (int frame = 0; frame < 900; ++frame)
                camera.OnUpdate();
            // 0.1 degree a frame: a quarter turn about the mark, at the same height and distance.
            Near(new Vector3(0.0f, 4.0f, -8.0f), holder.transform.position, "after 900 frames");
        }
    }
}
