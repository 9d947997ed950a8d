// The game core's test set-up with scripted touches and keys, a flow whose state the test sets,
// and athletes whose modifiers are reset.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    public class JumpingFixture : GameCoreFixture
    {
        protected ScriptedTouches Touches;
        protected ScriptedKeys Keys;
        protected JumpFlowDouble Flow;

        [SetUp]
        public void SetUpJumping()
        {
            Touches = new ScriptedTouches();
            TouchSource.Current = Touches;
            Keys = new ScriptedKeys();
            KeySource.Current = Keys;
            AthleteModifiers.Instance.Reset(0);
            Flow = new JumpFlowDouble();
        }

        // The flow double as the scene's flow.
        protected void AddFlowDouble()
        {
            Scene.Add(Flow, SceneLocator.FlowTag);
        }

        [TearDown]
        public void TearDownJumping()
        {
            TouchSource.Current = null;
            KeySource.Current = null;
        }
    }

    // Keys held in the current frame; a key listed as down went down this frame.
    public class ScriptedKeys : IKeySource
    {
        public readonly HashSet<string> Held = new HashSet<string>();
        public bool Down;

        public bool AnyKeyDown { get { return Down; } }
        public bool IsHeld(string key) { return Held.Contains(key); }

        public void Press(string key)
        {
            Held.Add(key);
            Down = true;
        }

        public void Release()
        {
            Held.Clear();
            Down = false;
        }
    }

    public class JumpFlowDouble : IGameFlow
    {
        public event Action<GameState> GameStateChanged;

        public GameState State = GameState.AttemptStart;
        public bool LocalTurn = true;
        public int Advances;

        public GameState CurrentState { get { return State; } }
        public bool Settling { get; set; }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }

        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public CurrentPlayerEnum GetCurrentPlayer() { return CurrentPlayerEnum.PlayerOne; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { ++Advances; }
        public void QuitEvent() { }
        public void ReturnToMenu() { }
        public void SaveAndQuit() { }
        public void RequestAdvance() { }
        public void SendReady() { }

        public void Raise(GameState state)
        {
            State = state;
            if (GameStateChanged != null)
                GameStateChanged(state);
        }
    }
}
