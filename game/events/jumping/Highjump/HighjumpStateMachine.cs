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
    public class HighjumpStateMachine : EventStateMachineBase, IHighjumpPeer
    {
        const string kLogPrefix = "Highjump peer: dropped ";

        public IHighjumpController controller;
        public IEventResults results;
        public IJumpBar bar;
        bool m_Listening;

        internal Func<float> levelTime = () => Time.timeSinceLevelLoad;

        public override PeerChannel Channel { get { return PeerChannel.Highjump; } }

        public override void Start()
        {
            base.Start();
            controller = HighjumpLocator.FindController();
            results = SceneLocator.FindEventResults();
            bar = HighjumpLocator.FindBar();
        }

        public override void SetPeerSessionActive(bool active)
        {
            base.SetPeerSessionActive(active);
            if ((object)Peer == null || active == m_Listening)
                return;
            if (active)
                Peer.HighjumpMessage += OnPeerMessage;
            else
                Peer.HighjumpMessage -= OnPeerMessage;
            m_Listening = active;
        }

        static string Number(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Vector(Vector3 v)
        {
            return Number(v.x) + NetworkPeer.FieldSeparator + Number(v.y) + NetworkPeer.FieldSeparator + Number(v.z);
        }

        void Send(bool reliable, HighjumpMessageKind kind, params string[] fields)
        {
            if ((object)Peer == null)
            {
                GameLog.Print("Highjump peer: no peer link to send to");
                return;
            }
            string body = kind + NetworkPeer.FieldSeparator + string.Join(NetworkPeer.FieldSeparator, fields);
            if (reliable)
                Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
            else
                Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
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

        // The payload of a message on the high jump's channel.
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
            HighjumpMessageKind kind;
            if (fields.Count < 2 || !NetworkPeer.TryParseName(fields[1], out kind))
                return "a message of no kind";
            Reader read = new Reader(fields, 2);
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

        // Reads fields in order; a missing or unreadable one sets Failed and gives a default.
        sealed class Reader
        {
            readonly IList<string> m_Fields;
            int m_Next;

            public bool Failed;

            public Reader(IList<string> fields, int first)
            {
                m_Fields = fields;
                m_Next = first;
            }

            string Next()
            {
                if (m_Next >= m_Fields.Count)
                {
                    Failed = true;
                    return null;
                }
                return m_Fields[m_Next++];
            }

            public float Float()
            {
                float value;
                string text = Next();
                if (text == null || !float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value) ||
                    float.IsNaN(value) || float.IsInfinity(value))
                {
                    Failed = true;
                    return 0.0f;
                }
                return value;
            }

            public int Int(int least, int most)
            {
                int value;
                string text = Next();
                if (text == null || !int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value) ||
                    value < least || value > most)
                {
                    Failed = true;
                    return least;
                }
                return value;
            }

            public bool Bool()
            {
                string text = Next();
                if (text == bool.TrueString)
                    return true;
                if (text != bool.FalseString)
                    Failed = true;
                return false;
            }

            public T Name<T>() where T : struct
            {
                T value;
                if (!NetworkPeer.TryParseName(Next(), out value))
                    Failed = true;
                return value;
            }

            public Vector3 Vector()
            {
                float x = Float(), y = Float(), z = Float();
                return new Vector3(x, y, z);
            }
        }
    }
}
