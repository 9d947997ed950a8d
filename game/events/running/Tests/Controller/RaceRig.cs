// A race controller of any discipline on an engine object, with the stand-ins of RaceDoubles and
// a fixed frame time, driven frame by frame; the table tests see every discipline through this.
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

namespace RunningControllerTests
{
    public class TestHundredMetresController : HundredMetresEvent.HundredMetresController
    {
        public float Dt = 0.05f;
        protected internal override float FrameTime() { return Dt; }
        public void Put(float value) { progress = value; }
    }

    public class TestHurdlesController : HurdlesEvent.HurdlesController
    {
        public float Dt = 0.05f;
        protected internal override float FrameTime() { return Dt; }
        public void Put(float value) { progress = value; }
    }

    public class TestFourHundredController : FourHundredEvent.FourHundredController
    {
        public float Dt = 0.05f;
        protected internal override float FrameTime() { return Dt; }
        public void Put(float value) { progress = value; }
    }

    public class TestFifteenHundredController : FifteenHundredEvent.FifteenHundredController
    {
        public float Dt = 0.05f;
        protected internal override float FrameTime() { return Dt; }
        public void Put(float value) { progress = value; }
    }

    public abstract class RaceRig
    {
        public const float Dt = 0.05f;

        public readonly FlowDouble Flow = new FlowDouble();
        public readonly InputDouble Input = new InputDouble();
        public readonly StandInModel Model = new StandInModel();
        public GameObject Holder;
        // The frames stepped in each athlete state, by state.
        public readonly int[] FramesIn = new int[9];

        public abstract string Name { get; }
        public abstract RaceRules Rules { get; }
        public abstract int State { get; }
        public abstract float Progress { get; }
        public abstract float Clock { get; }
        public abstract float Countdown { get; }
        public abstract float Result { get; }
        public abstract void SetOtherResult(float seconds);
        public abstract void SetState(int state);
        public abstract void Put(float progress);
        public abstract int Relayed { get; }
        public abstract int Snapshots { get; }
        public abstract Transform Transform { get; }
        public abstract Transform Marker { get; }
        public abstract Quaternion SpawnRotation { get; }
        public abstract string TimeText { get; }
        // The race path's circle; 0 for the straight.
        public abstract float PathRadius { set; }
        // Adds a listener of the state changes; it is given the state's number.
        public abstract void Listen(Action<int> listener);
        public abstract void Begin();
        protected abstract void OnUpdate();

        public override string ToString() { return Name; }

        public void Frame()
        {
            ++FramesIn[State];
            OnUpdate();
        }

        // Frames until the athlete is in the state; false when it is not there within the limit.
        public bool RunUntil(int state, int limit = 4000)
        {
            for (int i = 0; i < limit && State != state; ++i)
                Frame();
            return State == state;
        }

        // The flow into the attempt, the countdown over and the start swiped: the push-off begins.
        public void StartRun()
        {
            Flow.Raise(GameState.Presentation);
            Flow.Raise(GameState.AttemptStart);
            Flow.Raise(GameState.GetReady);
            Flow.Raise(GameState.InAction);
            RunUntil(Rules.WaitState);
            Input.Swipe();
        }

        public abstract void Destroy();

        public static readonly Func<RaceRig>[] All = {
            () => new Rig<HundredMetresEvent.PlayerStateEnum, TestHundredMetresController>("HundredMetres",
                                                                                           c => c.Dt = Dt, (c, p) => c.Put(p)),
            () => new Rig<HurdlesEvent.PlayerStateEnum, TestHurdlesController>("Hurdles", c => c.Dt = Dt, (c, p) => c.Put(p)),
            () => new Rig<FourHundredEvent.PlayerStateEnum, TestFourHundredController>("FourHundred",
                                                                                       c => c.Dt = Dt, (c, p) => c.Put(p)),
            () => new Rig<FifteenHundredEvent.PlayerStateEnum, TestFifteenHundredController>("FifteenHundred",
                                                                                             c => c.Dt = Dt, (c, p) => c.Put(p)),
        };

        public static RaceRig Make(string name)
        {
            foreach (Func<RaceRig> make in All)
            {
                RaceRig rig = make();
                if (rig.Name == name)
                    return rig;
                rig.Destroy();
            }
            throw new ArgumentException(name);
        }
    }

    public class Rig<TState, TController> : RaceRig
        where TState : struct
        where TController : RaceController<TState>
    {
        readonly string m_Name;
        readonly Action<TController, float> m_Put;
        readonly GameObject m_Centre;
        public readonly TController Controller;
        public readonly AudioDouble<TState> Audio;
        public readonly PathDouble<TState> Path = new PathDouble<TState>();
        public readonly RelayDouble<TState> Relay;
        public readonly AthletesDouble<TState> Athletes = new AthletesDouble<TState>();

        public Rig(string name, Action<TController> setUp, Action<TController, float> put)
        {
            m_Name = name;
            m_Put = put;
            bool hurdles = typeof(TState) == typeof(HurdlesEvent.PlayerStateEnum);
            Audio = hurdles ? (AudioDouble<TState>)(object)new HurdlesAudioDouble() : new AudioDouble<TState>();
            Relay = hurdles ? (RelayDouble<TState>)(object)new HurdlesRelayDouble() : new RelayDouble<TState>();
            Holder = new GameObject(name + "Controller");
            Controller = (TController)Holder.AddComponent(typeof(TController));
            setUp(Controller);
            Controller.Flow = Flow;
            Controller.Input = Input;
            Controller.Audio = Audio;
            Controller.Trajectory = Path;
            Controller.Model = Model;
            Controller.Athletes = Athletes;
            Controller.StateMachine = Relay;
            if (Controller.Rules.Laps)
            {
                m_Centre = new GameObject("Centre");
                Controller.TrackCentre = m_Centre.transform;
            }
        }

        public override string Name { get { return m_Name; } }
        public override RaceRules Rules { get { return Controller.Rules; } }
        public override int State { get { return Controller.State; } }
        public override float Progress { get { return Controller.GetProgress(); } }
        public override float Clock { get { return Controller.GetClock(); } }
        public override float Countdown { get { return Controller.GetCountdown(); } }
        public override float Result { get { return Controller.GetResult(); } }
        public override void SetOtherResult(float seconds) { Controller.SetOtherResult(seconds); }
        public override void SetState(int state) { Controller.SetPlayerState((TState)Enum.ToObject(typeof(TState), state)); }
        public override void Put(float progress) { m_Put(Controller, progress); }
        public override int Relayed { get { return Relay.Sent.Count; } }
        public override int Snapshots { get { return Relay.Snapshots; } }
        public override Transform Transform { get { return Holder.transform; } }
        public override Transform Marker { get { return Controller.GetCameraTarget(); } }
        public override Quaternion SpawnRotation { get { return Athletes.LastRotation; } }
        public override string TimeText { get { return Controller.GetTimeText(); } }
        public override float PathRadius { set { Path.Radius = value; } }
        public AnimationDouble<TState> Animation { get { return Athletes.Current; } }

        public override void Listen(Action<int> listener)
        {
            Controller.PlayerStateChanged += state => listener(Convert.ToInt32(state));
        }

        public override void Begin() { Controller.Start(); }
        protected override void OnUpdate() { Controller.OnUpdate(); }

        public override void Destroy()
        {
            Athletes.Clear();
            if (Holder)
                OrvikEngine.Object.DestroyImmediate(Holder);
            if (m_Centre)
                OrvikEngine.Object.DestroyImmediate(m_Centre);
        }
    }
}
