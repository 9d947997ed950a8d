// The touch input base: a began touch asks the flow to move on in the waiting states (each began
// touch once, only on the device holding the turn in TwoDevices mode), InAction goes to the
// discipline's handling on every device, and the other states do nothing.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class TouchInputTests : GameCoreFixture
    {
        class ScriptedInput : TouchInputBase
        {
            public TouchPhase[] Phases = new TouchPhase[0];
            public int ActionFrames;

            protected internal override TouchPhase[] CurrentTouchPhases() { return Phases; }
            public override void HandleActionInput() { ++ActionFrames; }
        }

        static readonly TouchPhase[] kOneTap = { TouchPhase.Began };

        [Test]
        public void EachStateTapsAdvancesHandsOverOrIgnores()
        {
            var cases = new[] {
                new { state = GameState.Welcome, requests = 1, action = 0 },
                new { state = GameState.WelcomeAlternate, requests = 1, action = 0 },
                new { state = GameState.Presentation, requests = 1, action = 0 },
                new { state = GameState.GetReady, requests = 1, action = 0 },
                new { state = GameState.AttemptOver, requests = 1, action = 0 },
                new { state = GameState.EventOver, requests = 1, action = 0 },
                new { state = GameState.InAction, requests = 0, action = 1 },
                new { state = GameState.Initial, requests = 0, action = 0 },
                new { state = GameState.AttemptStart, requests = 0, action = 0 },
                new { state = GameState.Standings, requests = 0, action = 0 },
                new { state = GameState.Leaving, requests = 0, action = 0 },
            };
            foreach (GameModeEnum mode in new[] { GameModeEnum.SinglePlayer, GameModeEnum.TwoDevices })
            {
                foreach (var c in cases)
                {
                    GameSession.Instance.GameMode = mode;
                    FlowDouble flow = new FlowDouble();
                    flow.Enter(c.state);
                    ScriptedInput input = new ScriptedInput { Flow = flow, Phases = kOneTap };
                    input.Update();
                    Assert.AreEqual(c.requests, flow.Count("RequestAdvance"), mode + " " + c.state + " requests");
                    Assert.AreEqual(c.action, input.ActionFrames, mode + " " + c.state + " action frames");
                }
            }
        }

        [Test]
        public void OnlyBeganTouchesAskAndTwoInOneFrameAskTwice()
        {
            FlowDouble flow = new FlowDouble();
            flow.Enter(GameState.Presentation);
            ScriptedInput input = new ScriptedInput { Flow = flow };
            input.Phases = new[] { TouchPhase.Moved, TouchPhase.Stationary, TouchPhase.Ended, TouchPhase.Canceled };
            input.Update();
            Assert.AreEqual(0, flow.Count("RequestAdvance"), "no touch began");
            input.Phases = new[] { TouchPhase.Began, TouchPhase.Moved, TouchPhase.Began };
            input.Update();
            Assert.AreEqual(2, flow.Count("RequestAdvance"), "two touches began in one frame");
        }

        [Test]
        public void TheDeviceWithoutTheTurnIgnoresTapsButHandlesActionFrames()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            FlowDouble flow = new FlowDouble { LocalTurn = false };
            ScriptedInput input = new ScriptedInput { Flow = flow, Phases = kOneTap };
            foreach (GameState waiting in new[] { GameState.Welcome, GameState.Presentation, GameState.GetReady,
                                                  GameState.AttemptOver, GameState.EventOver })
            {
                flow.Enter(waiting);
                input.Update();
            }
            Assert.AreEqual(0, flow.Count("RequestAdvance"));
            flow.Enter(GameState.InAction);
            input.Update();
            Assert.AreEqual(1, input.ActionFrames);
        }

        [Test]
        public void APausedInputDoesNothingAndAMissingFlowIsSkipped()
        {
            FlowDouble flow = new FlowDouble();
            flow.Enter(GameState.InAction);
            ScriptedInput input = new ScriptedInput { Flow = flow, Phases = kOneTap };
            input.SetPaused(true);
            input.Update();
            Assert.AreEqual(0, input.ActionFrames, "paused");
            ScriptedInput unset = new ScriptedInput { Phases = kOneTap };
            unset.Update();
            Assert.AreEqual(0, unset.ActionFrames, "no flow yet");
        }
    }
}
