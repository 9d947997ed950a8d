// The long jump's overlay and camera as the game and athlete states drive them: the help panel
// shown, the take-off panel from the last fifth of the run-up, and the camera's side view.
using Common.InGame;
using LongjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class LongjumpPresentationTests : JumpingFixture
    {
        [Test]
        public void TheHelpPanelFollowsTheStatesAndTheRunUpsLastFifth()
        {
            AddFlowDouble();
            LongjumpControllerDouble controller = new LongjumpControllerDouble();
            LongjumpResultsGui overlay = new LongjumpResultsGui { Flow = Flow, controller = controller };
            // game state or athlete state, run-up progress, panel
            object[][] steps = {
                new object[] { GameState.Presentation, 0.0f, 1 },
                new object[] { GameState.InAction, 0.0f, 1 },
                new object[] { PlayerStateEnum.Ready, 0.0f, 2 },
                new object[] { PlayerStateEnum.SetOff, 0.0f, 3 },
                new object[] { PlayerStateEnum.RunUp, 0.79f, 3 },
                new object[] { PlayerStateEnum.RunUp, 0.8f, 4 },
                new object[] { PlayerStateEnum.Flight, 0.0f, 0 },
                new object[] { PlayerStateEnum.Flight, 0.9f, 0 },
                new object[] { GameState.AttemptOver, 0.0f, 1 },
                new object[] { GameState.EventOver, 0.0f, 0 },
            };
            foreach (object[] step in steps)
            {
                if (step[0] is GameState)
                {
                    Flow.State = (GameState)step[0];
                    overlay.OnJumpGameStateChanged(Flow.State);
                }
                else
                {
                    if ((PlayerStateEnum)step[0] != controller.Current)
                    {
                        controller.Current = (PlayerStateEnum)step[0];
                        overlay.OnAthleteStateChanged(controller.Current);
                    }
                    controller.Progress = (float)step[1];
                    overlay.Update();
                }
                Assert.AreEqual((int)step[2], overlay.helpPanel, step[0] + " at " + step[1]);
            }
        }

        [Test]
        public void TheCameraTakesTheSideViewForTheAttemptAndTheLanding()
        {
            LongjumpCamera camera = new LongjumpCamera();
            Assert.AreEqual(Vector3.Zero, camera.placeOffset);
            camera.OnGameStateChanged(GameState.InAction);
            Assert.AreEqual(new Vector3(6.0f, 1.5f, 0.0f), camera.placeOffset);
            Assert.AreEqual(new Vector3(0.0f, 1.5f, 1.5f), camera.lookOffset);
            Assert.AreEqual(2.0f, camera.height);
            camera.placeOffset = Vector3.Zero;
            camera.lookOffset = Vector3.Zero;
            camera.OnPlayerStateChanged(PlayerStateEnum.Flight);
            Assert.AreEqual(Vector3.Zero, camera.placeOffset);
            camera.OnPlayerStateChanged(PlayerStateEnum.Landed);
            Assert.AreEqual(new Vector3(6.0f, 1.5f, 0.0f), camera.placeOffset);
            Assert.AreEqual(new Vector3(0.0f, 1.5f, 1.5f), camera.lookOffset);
            camera.OnGameStateChanged(GameState.GetReady);
            Assert.AreEqual(0.1f, camera.distance);
        }
    }
}
