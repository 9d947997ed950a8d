// What the spin-throw controller tests share: a flow that counts its advances, a spin input whose
// phase and finger the test sets, the discipline's controller started on them and updated each
// frame at 30 frames a second, and an attempt up to the turn.
using System;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    public abstract class SpinThrowControllerFixture<TState, TOutcome, TAnimation> : GameCoreFixture
        where TState : struct
        where TOutcome : struct
        where TAnimation : SpinThrowAthleteAnimation
    {
        protected ThrowFlowDouble m_Flow;
        protected SpinInputDouble m_Input;
        SpinThrowStateController<TState, TOutcome, TAnimation> m_Thrower;

        // The discipline's controller with the test's engine side, not started.
        protected abstract SpinThrowStateController<TState, TOutcome, TAnimation> MakeController();

        [SetUp]
        public void StartController()
        {
            AthleteModifiers.Instance.Reset(0);
            m_Flow = new ThrowFlowDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            m_Input = new SpinInputDouble();
            m_Thrower = MakeController();
            m_Thrower.Start();
            m_Thrower.Input = m_Input;
            Clock.AddUpdate(m_Thrower.Update);
        }

        protected int FramesUntil(Func<bool> done)
        {
            int frames = 0;
            while (!done())
            {
                Clock.Frame(FrameSeconds);
                ++frames;
                Assert.Less(frames, 2000, "never happened");
            }
            return frames;
        }

        protected void TurnUntil(SpinInputPhase phase)
        {
            FramesUntil(() => m_Input.Phase == phase);
        }

        // A new attempt up to the turn, the finger held still at 90 degrees.
        protected void StartSpin()
        {
            m_Flow.Raise(GameState.AttemptStart);
            m_Input.SetPhase(SpinInputPhase.WaitingForZone);
            m_Flow.Raise(GameState.InAction);
            Assert.AreEqual(ThrowStates.Ready, m_Thrower.StateNumber);
            m_Thrower.SetState((TState)Enum.Parse(typeof(TState), "Spin"));
            m_Input.FingerAngle = 90.0f;
            m_Input.SetPhase(SpinInputPhase.Turn1);
        }
    }
}
