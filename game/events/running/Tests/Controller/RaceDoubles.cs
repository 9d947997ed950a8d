// Stand-ins for what a race controller works with: the flow, the input, the audio, the paths, the
// peer relay, the athletes with their animation, and a performance model whose speed factor the
// test fixes.
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

namespace RunningControllerTests
{
    public class FlowDouble : IGameFlow
    {
        public event Action<GameState> GameStateChanged;

        public GameState State = GameState.Initial;
        public bool LocalTurn = true;
        public CurrentPlayerEnum Player = CurrentPlayerEnum.PlayerOne;

        public GameState CurrentState { get { return State; } }
        public bool Settling { get { return false; } }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }

        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public CurrentPlayerEnum GetCurrentPlayer() { return Player; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { }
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

    public class InputDouble : IRunningInput
    {
        public event Action StartSwiped;
        public event Action<float, float> StrokeMeasured;

        public void Swipe()
        {
            if (StartSwiped != null)
                StartSwiped();
        }

        public void Stroke(float length, float duration)
        {
            if (StrokeMeasured != null)
                StrokeMeasured(length, duration);
        }
    }

    public class AudioDouble<TState> : IRunningAudio<TState> where TState : struct
    {
        public readonly List<string> Calls = new List<string>();
        public int Frames;
        public int Voices;
        public int Knocks;

        public void OnAthleteProgress(float progress, TState state)
        {
            ++Frames;
            Calls.Add("progress " + state);
        }

        public void PlayStartVoice() { ++Voices; }
        public void PlayExtraClip() { ++Knocks; }
    }

    public class HurdlesAudioDouble : AudioDouble<HurdlesEvent.PlayerStateEnum>, HurdlesEvent.IHurdlesAudio
    {
    }

    // The race path along x from the origin, 100 units, or round a circle about the origin; the
    // run-out goes on along x from 100.
    public class PathDouble<TState> : IRunningTrajectory<TState> where TState : struct
    {
        public float Radius;
        public readonly List<float> Asked = new List<float>();

        public Vector3 PositionAt(float progress, TState state)
        {
            Asked.Add(progress);
            if (Convert.ToInt32(state) == 5)
                return new Vector3(100.0f + 10.0f * progress, 0.0f, 0.0f);
            if (Radius > 0.0f)
            {
                float angle = progress * 2.0f * (float)Math.PI;
                return new Vector3(Radius * (float)Math.Cos(angle), 0.0f, Radius * (float)Math.Sin(angle));
            }
            return new Vector3(100.0f * progress, 0.0f, 0.0f);
        }

        public void Reset() { }
        public void PlacePath(Vector3 point, TState state, bool align) { }
    }

    public class RelayDouble<TState> : IRaceRelay<TState> where TState : struct
    {
        public readonly List<string> Sent = new List<string>();
        public int Snapshots;

        public void SendAthleteState(int state, float progress, float rating, float countdown, float clock)
        {
            ++Snapshots;
        }

        public void SendPlayerState(TState state) { Sent.Add(state.ToString()); }
    }

    // Counts only the snapshots with the stride: the shorter ones would not read on the other side.
    public class HurdlesRelayDouble : RelayDouble<HurdlesEvent.PlayerStateEnum>, HurdlesEvent.IHurdlesRelay
    {
        public new void SendAthleteState(int state, float progress, float rating, float countdown, float clock)
        {
        }

        public void SendAthleteState(int state, float progress, float rating, float countdown, float clock,
                                     HurdlesEvent.StrideEnum stride, float strideProgress, float runPhase)
        {
            ++Snapshots;
        }
    }

    public class AnimationDouble<TState> : IRunnerAnimation<TState> where TState : struct
    {
        public readonly List<string> Switches = new List<string>();
        public TState LastState;
        public float LastPhase;
        public int Phases;
        public int Idles;
        public bool Done;

        public void SetPhase(TState state, float phase)
        {
            LastState = state;
            LastPhase = phase;
            ++Phases;
        }

        public void PlayIdle() { ++Idles; }
        public void SwitchRunPhase(int toStride) { Switches.Add(toStride.ToString()); }
        public bool SetSequenceDone { get { return Done; } }
    }

    // Each athlete is an engine object under the controller, with a level camera-target marker
    // whose up axis points along the controller's forward axis.
    public class AthletesDouble<TState> : IRaceAthletes<TState> where TState : struct
    {
        public readonly List<string> Calls = new List<string>();
        public readonly List<GameObject> Made = new List<GameObject>();
        public AnimationDouble<TState> Current;
        public Quaternion LastRotation;

        public IRunnerAnimation<TState> Spawn(string name, PlayerProfile profile, Transform parent, Quaternion localRotation,
                                              ref Transform cameraTarget)
        {
            Calls.Add("spawn " + name);
            LastRotation = localRotation;
            GameObject athlete = new GameObject(name);
            GameObject marker = new GameObject("Marker");
            Made.Add(athlete);
            Made.Add(marker);
            athlete.transform.parent = parent;
            athlete.transform.localPosition = Vector3.Zero;
            athlete.transform.localRotation = Quaternion.Identity;
            marker.transform.parent = athlete.transform;
            marker.transform.localPosition = Vector3.Zero;
            marker.transform.localRotation = Quaternion.Euler(90.0f, 0.0f, 0.0f);
            cameraTarget = marker.transform;
            Current = new AnimationDouble<TState>();
            return Current;
        }

        public void Destroy(string name) { Calls.Add("destroy " + name); }

        public void Clear()
        {
            foreach (GameObject made in Made)
            {
                if (made)
                    OrvikEngine.Object.DestroyImmediate(made);
            }
            Made.Clear();
        }
    }

    public class PanelsDouble : IHelpPanels
    {
        public readonly List<int> Asked = new List<int>();

        public void SetHelpPanel(int panel) { Asked.Add(panel); }
    }

    // The straight races' model; Fixed, when set, stands in for the speed factor.
    public class StandInModel : StraightPerformanceModel
    {
        public float Fixed = -1.0f;

        public override float SpeedFactor()
        {
            return Fixed >= 0.0f ? Fixed : base.SpeedFactor();
        }
    }
}
