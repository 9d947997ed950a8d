// What the spin-input tests share: touches the test places each frame, a flow, the discipline's
// controller stand-in in Ready and its spin input started on them, and a finger that starts the
// spin.
using System.Collections.Generic;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using RunningInputScoringTests;
using T = GameCoreTests.ScriptedTouches;

namespace ThrowingEventTests
{
    public abstract class SpinInputFixture<TState, TOutcome> : GameCoreFixture
        where TState : struct
        where TOutcome : struct
    {
        ScriptedTouches m_Touches;
        protected FlowDouble m_Flow;
        protected SpinThrowControllerDouble<TState, TOutcome> m_Controller;
        protected SpinThrowInputManager<TState, TOutcome> m_Input;
        protected List<SpinInputPhase> m_Phases;

        protected abstract SpinThrowControllerDouble<TState, TOutcome> MakeControllerDouble();
        protected abstract SpinThrowInputManager<TState, TOutcome> MakeInput();

        protected static TState Named(string state)
        {
            return (TState)System.Enum.Parse(typeof(TState), state);
        }

        [SetUp]
        public void StartInput()
        {
            m_Touches = new ScriptedTouches();
            TouchSource.Current = m_Touches;
            m_Flow = new FlowDouble();
            m_Controller = MakeControllerDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Input = MakeInput();
            m_Input.Start();
            Clock.AddUpdate(m_Input.Update);
            m_Phases = new List<SpinInputPhase>();
            m_Input.PhaseChanged += m_Phases.Add;
            m_Controller.State = Named("Ready");
        }

        [TearDown]
        public void DropTouches()
        {
            TouchSource.Current = null;
        }

        protected void Frame(params TouchSample[] touches)
        {
            m_Touches.Frame(touches);
            Clock.Frame(FrameSeconds);
        }

        // Finger 3 down on the athlete, up into the spin zone: Spin and Turn1.
        protected void StartSpin()
        {
            Frame(T.At(3, TouchPhase.Began, 512, 300));
            Frame(T.At(3, TouchPhase.Moved, 512, 500));
            Assert.AreEqual(Named("Spin"), m_Controller.State);
            Assert.AreEqual(SpinInputPhase.Turn1, m_Input.Phase);
        }
    }
}
