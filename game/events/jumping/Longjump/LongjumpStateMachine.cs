// The long jump's athlete state machine: relays the acting device's take-off, athlete, states and
// attempts to the watching device and applies what arrives from the peer. Numbers travel in the
// invariant culture, names as enum member names. A received message is applied only when every
// field was read: member names, finite numbers, an attempt from 1 to 3 for the player whose turn
// it is; anything else is dropped with one log line. Only the take-off checks the turn before it
// is sent. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpStateMachine : EventStateMachineBase, ILongjumpPeer
    {
        const string kLogPrefix = "Longjump peer: dropped ";

        public ILongjumpController controller;
        public IEventResults eventResults;
        public LongjumpPerformanceModel performance;
        bool m_Listening;

        internal Func<float> levelTime = () => Time.timeSinceLevelLoad;

        public override PeerChannel Channel { get { return PeerChannel.Longjump; } }

        public override void Start()
        {
            base.Start();
            controller = LongjumpLocator.FindController();
            eventResults = SceneLocator.FindEventResults();
            performance = LongjumpPerformanceModel.Instance;
        }

        public override void SetPeerSessionActive(bool active)
        {
            base.SetPeerSessionActive(active);
            if ((object)Peer == null || active == m_Listening)
                return;
            if (active)
                Peer.LongjumpMessage += OnPeerMessage;
            else
                Peer.LongjumpMessage -= OnPeerMessage;
            m_Listening = active;
        }

        static string Number(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Send(bool reliable, LongjumpMessageKind kind, params string[] fields)
        {
            if ((object)Peer == null)
            {
                GameLog.Print("Longjump peer: no peer link to send to");
                return;
            }
            string body = kind + NetworkPeer.FieldSeparator + string.Join(NetworkPeer.FieldSeparator, fields);
            if (reliable)
                Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
            else
                Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
        }

        public void SendSignal(float degrees, float speed)
        {
            if (GameFlow == null || !GameFlow.IsLocalTurn())
                return;
            Send(true, LongjumpMessageKind.Signal, Number(degrees), Number(speed));
        }

        public void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b)
        {
            Send(false, LongjumpMessageKind.AthleteState, ((int)state).ToString(CultureInfo.InvariantCulture),
                 Number(progress), Number(speed), Number(levelTime()), Number(a), Number(b));
        }

        public void SendPlayerState(PlayerStateEnum state)
        {
            Send(true, LongjumpMessageKind.PlayerState, state.ToString());
        }

        public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player)
        {
            Send(true, LongjumpMessageKind.AttemptResult, attempt.ToString(CultureInfo.InvariantCulture),
                 success ? bool.TrueString : bool.FalseString, Number(value), player.ToString());
        }

        // The payload of a message on the long jump's channel.
        public void OnPeerMessage(string payload)
        {
            IList<string> fields = NetworkPeer.SplitFields(payload);
            if (HandleFlowMessage(fields))
                return;
            string problem = Apply(fields);
            if (problem != null)
                GameLog.Print(kLogPrefix + problem + ": " + NetworkPeer.LogText(payload));
        }

        // Reads every field first, then applies; the problem found, or null.
        string Apply(IList<string> fields)
        {
            LongjumpMessageKind kind;
            if (fields.Count < 2 || !NetworkPeer.TryParseName(fields[1], out kind))
                return "a message of no kind";
            PeerFieldReader read = new PeerFieldReader(fields, 2);
            switch (kind)
            {
            case LongjumpMessageKind.Signal:
            {
                float degrees = read.Float(), speed = read.Float();
                if (read.Failed)
                    return "a take-off";
                if (controller != null)
                    controller.TakeOff(degrees, speed);
                return null;
            }
            case LongjumpMessageKind.AthleteState:
            {
                int state = read.Int(0, (int)PlayerStateEnum.RunThrough);
                float progress = read.Float(), speed = read.Float(), time = read.Float();
                if (read.Failed)
                    return "an athlete state";
                // A snapshot of another state than the one shown here is stale.
                if (controller != null && (object)Interpolation != null && state == (int)controller.State)
                    Interpolation.AddState(state, progress, speed, time);
                return null;
            }
            case LongjumpMessageKind.PlayerState:
            {
                PlayerStateEnum state = read.Name<PlayerStateEnum>();
                if (read.Failed)
                    return "a player state";
                if (controller != null)
                    controller.SetState(state);
                return null;
            }
            case LongjumpMessageKind.AttemptResult:
            {
                int attempt = read.Int(1, JumpingScoring<LongjumpPerformanceModel>.AttemptsPerPlayer);
                bool success = read.Bool();
                float value = read.Float();
                CurrentPlayerEnum player = read.Name<CurrentPlayerEnum>();
                if (read.Failed)
                    return "an attempt result";
                if (GameFlow != null && player != GameFlow.GetCurrentPlayer())
                    return "an attempt of the player without the turn";
                if (eventResults != null)
                    eventResults.SubmitAttempt(attempt, new ValueSuccessAttempt(value, success), player);
                if (success && controller != null)
                    controller.SetDistance(value);
                return null;
            }
            default:
                return "a message of no kind";
            }
        }
    }
}
