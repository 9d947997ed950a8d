// The high jump's overlay and HUD without widgets: which help pictures each panel of the bar jumps
// shows and where (the pole vault's places beside the high jump's), the panel following the game
// and athlete states, the HUD's bar buttons on the acting and the watching device, and the
// meter's scale.
using Common.InGame;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class HighjumpPresentationTests : JumpingFixture
    {
        static Vector2 Size(int picture)
        {
            return new Vector2(100.0f + picture, 50.0f + picture);
        }

        static string Describe(HelpPanels.Placement placement)
        {
            if (placement.Picture == 0)
                return "-";
            Rect r = placement.Rect;
            return placement.Picture + "@" + r.X + "," + r.Y + "," + r.Width + "," + r.Height;
        }

        [Test]
        public void EachPanelPlacesItsPicturesAndTheHelpSettingAndTheTurnHideThem()
        {
            // pole vault's places (else the high jump's), panel, help on, waiting for the turn,
            // first picture, second picture
            ForEachCase(new[] {
                new object[] { false, 0, true, false, "-", "-" },
                new object[] { false, 1, true, false, "1@668,100,258,137", "-" },
                new object[] { false, 1, false, false, "1@668,100,258,137", "-" },
                new object[] { false, 1, true, true, "-", "-" },
                new object[] { false, 2, true, false, "2@461,0,102,52", "3@460.5,615,103,53" },
                new object[] { true, 2, true, false, "2@461,200,102,52", "3@460.5,615,103,53" },
                new object[] { false, 2, false, false, "-", "-" },
                new object[] { false, 3, true, false, "4@249,200,526,107", "5@291,600,442,68" },
                new object[] { true, 3, true, false, "4@249,200,526,107", "5@348,600,328,68" },
                new object[] { false, 4, true, false, "6@800,100,107,517", "7@366,561,292,107" },
                new object[] { true, 4, true, false, "6@800,100,107,517", "7@366,561,292,107" },
                new object[] { false, 5, true, false, "8@400,100,108,58", "9@457.5,609,109,59" },
                new object[] { true, 5, false, false, "-", "-" },
                new object[] { true, 5, true, true, "-", "-" },
            }, c => {
                BarJumpHelpLayout layout = (bool)c[0] ? PolevaultEvent.PolevaultResultsGui.HelpPlaces
                                                      : HighjumpResultsGui.HelpPlaces;
                HelpPanels.Placement first, second;
                layout.Choose((int)c[1], (bool)c[2], (bool)c[3], Size, out first, out second);
                Assert.AreEqual((string)c[4], Describe(first), "first");
                Assert.AreEqual((string)c[5], Describe(second), "second");
            });
        }

        [Test]
        public void TheHelpPanelFollowsTheAttemptAndTheJumpWindow()
        {
            ControllerDouble controller = new ControllerDouble();
            HighjumpResultsGui overlay = new HighjumpResultsGui();
            overlay.Flow = Flow;
            overlay.controller = controller;
            controller.PlayerStateChanged += overlay.OnAthleteStateChanged;
            Flow.GameStateChanged += overlay.OnJumpGameStateChanged;

            Flow.Raise(GameState.Presentation);
            Assert.AreEqual(1, overlay.helpPanel);
            Flow.Raise(GameState.AttemptStart);
            Assert.AreEqual(2, overlay.helpPanel, "the bar's help");
            Flow.Raise(GameState.InAction);
            Assert.AreEqual(2, overlay.helpPanel, "the attempt's state changes no panel");
            controller.SetState(PlayerStateEnum.WaitingForStart);
            Assert.AreEqual(3, overlay.helpPanel);
            controller.SetState(PlayerStateEnum.GetSet);
            Assert.AreEqual(4, overlay.helpPanel);

            // progress in the run-up or run-out, the panel after the frame
            ForEachCase(new[] {
                new object[] { PlayerStateEnum.RunUp, 0.84f, 4 },
                new object[] { PlayerStateEnum.RunUp, 0.85f, 5 },
                new object[] { PlayerStateEnum.RunUp, 1.0f, 5 },
                new object[] { PlayerStateEnum.RunOut, 0.1f, 5 },
                new object[] { PlayerStateEnum.RunOut, 0.18f, 0 },
            }, c => {
                overlay.helpPanel = 4;
                controller.Current = (PlayerStateEnum)c[0];
                controller.Progress = (float)c[1];
                overlay.OnUpdate();
                Assert.AreEqual((int)c[2], overlay.helpPanel);
            });

            controller.SetState(PlayerStateEnum.TakeOff);
            Assert.AreEqual(0, overlay.helpPanel);
            Flow.Raise(GameState.EventOver);
            Assert.AreEqual(0, overlay.helpPanel);
        }

        [Test]
        public void TheBarButtonsActOnlyOnTheActingDeviceAndStepOnlyWhileTheBarIsSet()
        {
            // two devices, this device's turn, game state, height after raise + raise + lower, advances
            ForEachCase(new[] {
                new object[] { false, true, GameState.AttemptStart, 1.42f, 1 },
                new object[] { true, true, GameState.AttemptStart, 1.42f, 1 },
                new object[] { true, false, GameState.AttemptStart, 1.40f, 0 },
                new object[] { false, true, GameState.InAction, 1.40f, 1 },
            }, c => {
                GameSession.Instance.GameMode = (bool)c[0] ? GameModeEnum.TwoDevices : GameModeEnum.SinglePlayer;
                Flow.LocalTurn = (bool)c[1];
                Flow.State = (GameState)c[2];
                Flow.Advances = 0;
                BarDouble bar = new BarDouble();
                HighjumpBarAdjuster adjuster = new HighjumpBarAdjuster();
                adjuster.flow = Flow;
                adjuster.bar = bar;
                HighjumpHud hud = new HighjumpHud();
                hud.Flow = Flow;
                hud.adjuster = adjuster;
                hud.OnRaisePressed(null);
                hud.OnRaisePressed(null);
                hud.OnLowerPressed(null);
                Assert.AreEqual((float)c[3], bar.Height, 1e-5);
                hud.OnConfirmPressed(null);
                Assert.AreEqual((int)c[4], Flow.Advances);
            });
        }

        [Test]
        public void TheMeterRunsFromEmptyAtTheFloorSpeedToFullAtTheTop()
        {
            HighjumpHud hud = new HighjumpHud();
            Assert.AreEqual(0.0f, hud.MeterValue(0.3f), 1e-5);
            Assert.AreEqual(0.5f, hud.MeterValue(0.65f), 1e-5);
            Assert.AreEqual(1.0f, hud.MeterValue(1.0f), 1e-5);
        }
    }
}
