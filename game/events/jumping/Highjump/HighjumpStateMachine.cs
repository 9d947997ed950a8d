// The high jump's athlete state machine: relays the acting device's athlete, attempts and bar to
// the watching device and applies what arrives from the peer. Numbers travel in the invariant
// culture, names as enum member names. A received message is applied only when every field was
// read: member names, finite numbers, an attempt from 1 to 3 for the player whose turn it is;
// anything else is dropped with one log line. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpStateMachine : JumpStateMachine, IHighjumpPeer
    {
        public IHighjumpController controller;
        public IEventResults results;
        public IJumpBar bar;
        public override PeerChannel Channel { get { return PeerChannel.Highjump; } }

        public override void Start()
        {
            base.Start();
            controller = HighjumpLocator.FindController();
            results = SceneLocator.FindEventResults();
            bar = HighjumpLocator.FindBar();
        }

        protected override string LogName { get { return "Highjump peer"; } }

        protected override void Subscribe(NetworkPeer peer)
        {
            peer.HighjumpMessage += OnPeerMessage;
        }

        protected override void Unsubscribe(NetworkPeer peer)
        {
            peer.HighjumpMessage -= OnPeerMessage;
        }

        void Send(bool reliable, HighjumpMessageKind kind, params string[] fields)
        {
            Send(reliable, kind.ToString(), fields);
        }

        public void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b)
        {
            Send(false, HighjumpMessageKind.AthleteState, ((int)state).ToString(CultureInfo.InvariantCulture),
                 Number(progress), Number(speed), Number(levelTime()), Number(a), Number(b));
        }

        public void SendPlayerState(PlayerStateEnum state, Vector3 position, Vector3 takeoffPoint, float jumpHeight)
        {
            Send(true, HighjumpMessageKind.PlayerState, state.ToString(), Vector(position), Vector(takeoffPoint),
                 Number(jumpHeight));
        }

        public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player)
        {
            Send(true, HighjumpMessageKind.AttemptResult, attempt.ToString(CultureInfo.InvariantCulture),
                 success ? bool.TrueString : bool.FalseString, Number(value), player.ToString());
        }

        public void SendBarHeight(float height)
        {
            Send(true, HighjumpMessageKind.BarHeight, Number(height));
        }

        public void SendBarState(Vector3 position, Quaternion rotation)
        {
            Send(true, HighjumpMessageKind.BarPose, Vector(position), Number(rotation.x), Number(rotation.y),
                 Number(rotation.z), Number(rotation.w));
        }

        // Reads every field first, then applies; the problem found, or null.
        protected override string Apply(IList<string> fields)
        {
            HighjumpMessageKind kind;
            if (fields.Count < 2 || !NetworkPeer.TryParseName(fields[1], out kind))
                return "a message of no kind";
            PeerFieldReader read = new PeerFieldReader(fields, 2);
            switch (kind)
            {
            case HighjumpMessageKind.AthleteState:
            {
                int state = read.Int(0, 13);
                float progress = read.Float(), speed = read.Float(), time = read.Float();
                if (read.Failed)
                    return "an athlete state";
                if (controller != null && (object)Interpolation != null && state == (int)controller.State)
                    Interpolation.AddState(state, progress, speed, time);
                return null;
            }
            case HighjumpMessageKind.PlayerState:
            {
                PlayerStateEnum state = read.Name<PlayerStateEnum>();
                Vector3 position = read.Vector(), takeoff = read.Vector();
                float height = read.Float();
                if (read.Failed)
                    return "a player state";
                if (controller != null)
                {
                    controller.ApplyRemoteState(position, takeoff, height);
                    controller.SetState(state);
                }
                return null;
            }
            case HighjumpMessageKind.AttemptResult:
            {
                int attempt = read.Int(1, JumpingScoring<HighjumpPerformanceModel>.AttemptsPerPlayer);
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
            case HighjumpMessageKind.BarHeight:
            {
                float height = read.Float();
                if (read.Failed)
                    return "a bar height";
                if (bar != null)
                    bar.SetHeight(height);
                return null;
            }
            case HighjumpMessageKind.BarPose:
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
