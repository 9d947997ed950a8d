// The discus's relay between the two devices: the acting device sends the athlete's state
// changes, its progress every frame, the release and each attempt's result; the watching device
// replays them on its controller, the remote athlete's interpolation and the attempt tables.
// Numbers travel in the invariant culture. A field that does not parse raises, and the link drops
// the message with a log line; a value no acting device sends (not finite, an attempt outside the
// event's three, another player than the turn's) is refused with one log line. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusStateMachine : EventStateMachineBase
    {
        const string kLogPrefix = "Discus peer: ";

        public IDiscusController Controller { get; set; }
        public IEventResults Results { get; set; }
        public DiscusPerformanceModel Model { get; private set; }

        public override PeerChannel Channel { get { return PeerChannel.Discus; } }

        public override void Start()
        {
            base.Start();
            Controller = DiscusLocator.FindController();
            Results = SceneLocator.FindEventResults();
            Model = DiscusPerformanceModel.Instance;
        }

        public override void SetPeerSessionActive(bool active)
        {
            base.SetPeerSessionActive(active);
            if ((object)Peer == null)
                return;
            Peer.DiscusMessage -= OnPeerMessage;
            if (active)
                Peer.DiscusMessage += OnPeerMessage;
        }

        public void SendSignal(bool dropped, float angle, float power)
        {
            Send(true, Join(DiscusMessageKind.Signal.ToString(), dropped.ToString(), Number(angle), Number(power)));
        }

        public void SendAthleteState(int state, float progress, float a, float b)
        {
            Send(false, Join(DiscusMessageKind.AthleteState.ToString(), state.ToString(CultureInfo.InvariantCulture),
                             Number(progress), Number(LevelTime()), Number(a), Number(b)));
        }

        public void SendPlayerState(PlayerStateEnum state)
        {
            Send(true, Join(DiscusMessageKind.PlayerState.ToString(), state.ToString()));
        }

        public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player)
        {
            Send(true, Join(DiscusMessageKind.PlayerMessage.ToString(), attempt.ToString(CultureInfo.InvariantCulture),
                            success.ToString(), Number(value), player.ToString()));
        }

        // The payload after the channel: the message class, then the kind and its fields.
        public void OnPeerMessage(string text)
        {
            IList<string> fields = NetworkPeer.SplitFields(text);
            if (HandleFlowMessage(fields))
                return;
            DiscusMessageKind kind = Name<DiscusMessageKind>(Field(fields, 1));
            switch (kind)
            {
            case DiscusMessageKind.Signal:
            {
                bool dropped = Bool(Field(fields, 2));
                float angle = Float(Field(fields, 3));
                float power = Float(Field(fields, 4));
                if (!Finite(angle, power))
                    return;
                if (dropped)
                {
                    Controller.SetOutcome(ThrowOutcome.EarlyLift);
                    Controller.Drop(power);
                }
                else
                {
                    Controller.Release(angle, power);
                }
                break;
            }
            case DiscusMessageKind.AthleteState:
            {
                int state = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
                float progress = Float(Field(fields, 3));
                float senderTime = Float(Field(fields, 4));
                if (!Finite(progress, senderTime))
                    return;
                if (state == (int)Controller.State && (object)Interpolation != null)
                    Interpolation.AddState(state, progress, 0.0f, senderTime);
                break;
            }
            case DiscusMessageKind.PlayerState:
                Controller.SetState(Name<PlayerStateEnum>(Field(fields, 2)));
                break;
            case DiscusMessageKind.PlayerMessage:
            {
                int attempt = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
                bool success = Bool(Field(fields, 3));
                float value = Float(Field(fields, 4));
                CurrentPlayerEnum player = Name<CurrentPlayerEnum>(Field(fields, 5));
                if (!Finite(value, 0.0f))
                    return;
                if (attempt < 1 || attempt > ThrowScoring.AttemptsPerEvent)
                {
                    GameLog.Print(kLogPrefix + "refused attempt " + attempt.ToString(CultureInfo.InvariantCulture));
                    return;
                }
                if (GameFlow != null && player != GameFlow.GetCurrentPlayer())
                {
                    GameLog.Print(kLogPrefix + "refused a result of " + player + ", not the player in turn");
                    return;
                }
                Results.SubmitAttempt(attempt, new ValueSuccessAttempt(value, success), player);
                Controller.SetDistance(value);
                break;
            }
            }
        }

        static string Field(IList<string> fields, int index)
        {
            if (index >= fields.Count)
                throw new FormatException("a discus message with too few fields");
            return fields[index];
        }

        static T Name<T>(string text) where T : struct
        {
            T value;
            if (!NetworkPeer.TryParseName(text, out value))
                throw new FormatException("not a " + typeof(T).Name + ": " + NetworkPeer.LogText(text));
            return value;
        }

        static bool Bool(string text)
        {
            if (text == bool.TrueString)
                return true;
            if (text == bool.FalseString)
                return false;
            throw new FormatException("not a truth value: " + NetworkPeer.LogText(text));
        }

        static float Float(string text)
        {
            return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
        }

        static bool Finite(float a, float b)
        {
            if (!float.IsNaN(a) && !float.IsInfinity(a) && !float.IsNaN(b) && !float.IsInfinity(b))
                return true;
            GameLog.Print(kLogPrefix + "refused a number that is not finite");
            return false;
        }

        static string Number(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Join(params string[] parts)
        {
            return string.Join(NetworkPeer.FieldSeparator, parts);
        }

        protected virtual float LevelTime()
        {
            return Time.timeSinceLevelLoad;
        }

        void Send(bool reliable, string body)
        {
            if ((object)Peer == null)
                return;
            if (reliable)
                Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
            else
                Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
        }
    }
}
