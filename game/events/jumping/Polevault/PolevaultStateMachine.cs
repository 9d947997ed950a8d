// The pole vault's athlete state machine: relays the acting device's athlete, attempts and bar to
// the watching device and applies what arrives from the peer. A message is applied only when
// every field was read: member names, finite numbers, an attempt from 1 to 3 for the player whose
// turn it is. Main thread only.
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultStateMachine : JumpStateMachine, IPolevaultPeer
    {
        public IPolevaultController controller;
        public IEventResults results;
        public IJumpBar bar;

        public override PeerChannel Channel { get { return PeerChannel.Polevault; } }
        protected override string LogName { get { return "Polevault peer"; } }

        public override void Start()
        {
            base.Start();
            controller = PolevaultLocator.FindController();
            results = SceneLocator.FindEventResults();
            bar = PolevaultLocator.FindBar();
        }

        protected override void Subscribe(NetworkPeer peer)
        {
            peer.PolevaultMessage += OnPeerMessage;
        }

        protected override void Unsubscribe(NetworkPeer peer)
        {
            peer.PolevaultMessage -= OnPeerMessage;
        }

        void Send(bool reliable, PolevaultMessageKind kind, params string[] fields)
        {
            Send(reliable, kind.ToString(), fields);
        }

        public void SendSignal(float a, float b)
        {
            if (GameFlow != null && GameFlow.IsLocalTurn())
                Send(true, PolevaultMessageKind.Signal, Number(a), Number(b));
        }

        public void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b)
        {
            Send(false, PolevaultMessageKind.AthleteState, Integer((int)state), Number(progress), Number(speed),
                 Number(levelTime()), Number(a), Number(b));
        }

        public void SendPlayerState(PlayerStateEnum state, Vector3 position, float takeOffValue)
        {
            Send(true, PolevaultMessageKind.PlayerState, state.ToString(), Vector(position), Number(takeOffValue));
        }

        public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player)
        {
            Send(true, PolevaultMessageKind.PlayerMessage, Integer(attempt), success ? bool.TrueString : bool.FalseString,
                 Number(value), player.ToString());
        }

        public void SendBarHeight(float height)
        {
            Send(true, PolevaultMessageKind.BarHeight, Number(height));
        }

        public void SendBarPose(Vector3 position, Quaternion rotation)
        {
            Send(true, PolevaultMessageKind.BarPose, Vector(position), Number(rotation.x), Number(rotation.y),
                 Number(rotation.z), Number(rotation.w));
        }

        protected override string Apply(IList<string> fields)
        {
            PolevaultMessageKind kind;
            if (fields.Count < 2 || !NetworkPeer.TryParseName(fields[1], out kind))
                return "a message of no kind";
            PeerFieldReader read = new PeerFieldReader(fields, 2);
            switch (kind)
            {
            case PolevaultMessageKind.Signal:
            {
                read.Float();
                read.Float();
                return read.Failed ? "a signal" : null;
            }
            case PolevaultMessageKind.AthleteState:
            {
                int state = read.Int((int)PlayerStateEnum.Idle, (int)PlayerStateEnum.AttemptOver);
                float progress = read.Float(), speed = read.Float(), time = read.Float();
                if (read.Failed)
                    return "an athlete state";
                // Snapshots of a state count only once its state message has arrived.
                if (controller != null && (object)Interpolation != null && state == (int)controller.State)
                    Interpolation.AddState(state, progress, speed, time);
                return null;
            }
            case PolevaultMessageKind.PlayerState:
            {
                PlayerStateEnum state = read.Name<PlayerStateEnum>();
                Vector3 position = read.Vector();
                float takeOffValue = read.Float();
                if (read.Failed)
                    return "a player state";
                if (controller != null)
                {
                    // Before the state, so that its entry sees the sender's place and value.
                    controller.SetAthletePose(position, takeOffValue);
                    controller.SetState(state);
                }
                return null;
            }
            case PolevaultMessageKind.PlayerMessage:
            {
                int attempt = read.Int(1, JumpingScoring<PolevaultPerformanceModel>.AttemptsPerPlayer);
                bool success = read.Bool();
                float value = read.Float();
                CurrentPlayerEnum player = read.Name<CurrentPlayerEnum>();
                if (read.Failed)
                    return "an attempt result";
                if (GameFlow != null && player != GameFlow.GetCurrentPlayer())
                    return "an attempt of the player without the turn";
                if (results != null)
                    results.SubmitAttempt(attempt, new ValueSuccessAttempt(value, success), player);
                return null;
            }
            case PolevaultMessageKind.BarHeight:
            {
                float height = read.Float();
                if (read.Failed)
                    return "a bar height";
                if (bar != null)
                    bar.SetHeight(height);
                return null;
            }
            case PolevaultMessageKind.BarPose:
            {
                Vector3 position = read.Vector();
                float x = read.Float(), y = read.Float(), z = read.Float(), w = read.Float();
                if (read.Failed)
                    return "a bar pose";
                if (bar != null)
                    bar.SetPose(position, new Quaternion(x, y, z, w));
                return null;
            }
            default:
                return "a message of no kind";
            }
        }
    }
}
