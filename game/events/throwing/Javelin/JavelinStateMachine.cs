// The javelin's relay between the two devices: the acting device sends the athlete's state
// changes, its progress and speed every frame, each release and each attempt's result; the
// watching device replays them on its controller, the remote athlete's interpolation and the
// attempt tables. Numbers travel in the invariant culture. A field that does not parse raises,
// and the link drops the message with a log line; a value no acting device sends (not finite, an
// attempt outside the event's three, another player than the turn's) is refused with one log
// line. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinStateMachine : EventStateMachineBase
    {
        const string kLogPrefix = "Javelin peer: ";

        public IJavelinController Controller { get; set; }
        public IEventResults Results { get; set; }
        public JavelinPerformanceModel Model { get; private set; }

        public override PeerChannel Channel { get { return PeerChannel.Javelin; } }

        public override void Start()
        {
            base.Start();
            Controller = JavelinLocator.Controller();
            Results = SceneLocator.FindEventResults();
            Model = JavelinPerformanceModel.Instance;
        }

        public override void SetPeerSessionActive(bool active)
        {
            base.SetPeerSessionActive(active);
            if ((object)Peer == null)
                return;
            Peer.JavelinMessage -= OnPeerMessage;
            if (active)
                Peer.JavelinMessage += OnPeerMessage;
        }

        public void SendLaunch(JavelinLaunchKind kind, Vector3 direction, float angle, float power)
        {
            Send(true, Join(JavelinMessageKind.Launch.ToString(), kind.ToString(), Number(direction.x), Number(direction.y),
                            Number(direction.z), Number(angle), Number(power)));
        }

        public void SendAthleteState(int state, float progress, float speed, float a, float b)
        {
            Send(false, Join(JavelinMessageKind.AthleteState.ToString(), state.ToString(CultureInfo.InvariantCulture),
                             Number(progress), Number(speed), Number(LevelTime()), Number(a), Number(b)));
        }

        public void SendPlayerState(PlayerStateEnum state)
        {
            Send(true, Join(JavelinMessageKind.PlayerState.ToString(), state.ToString()));
        }

        public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player)
        {
            Send(true, Join(JavelinMessageKind.PlayerMessage.ToString(), attempt.ToString(CultureInfo.InvariantCulture),
                            success.ToString(), Number(value), player.ToString()));
        }

        // The payload after the channel: the message class, then the kind and its fields.
        public void OnPeerMessage(string text)
        {
            IList<string> fields = NetworkPeer.SplitFields(text);
            if (HandleFlowMessage(fields))
                return;
            JavelinMessageKind kind = Name<JavelinMessageKind>(Field(fields, 1));
            switch (kind)
            {
            case JavelinMessageKind.Launch:
            {
                JavelinLaunchKind launch = Name<JavelinLaunchKind>(Field(fields, 2));
                Vector3 direction = new Vector3(Float(Field(fields, 3)), Float(Field(fields, 4)), Float(Field(fields, 5)));
                float angle = Float(Field(fields, 6));
                float power = Float(Field(fields, 7));
                if (!Finite(direction.x, direction.y, direction.z, angle, power))
                    return;
                Controller.Launch(launch, direction, angle, power);
                break;
            }
            case JavelinMessageKind.AthleteState:
            {
                int state = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
                float progress = Float(Field(fields, 3));
                float speed = Float(Field(fields, 4));
                float senderTime = Float(Field(fields, 5));
                if (!Finite(progress, speed, senderTime))
                    return;
                if (state == (int)Controller.State && (object)Interpolation != null)
                    Interpolation.AddState(state, progress, speed, senderTime);
                break;
            }
            case JavelinMessageKind.PlayerState:
                Controller.SetState(Name<PlayerStateEnum>(Field(fields, 2)));
                break;
            case JavelinMessageKind.PlayerMessage:
            {
                int attempt = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
                bool success = Bool(Field(fields, 3));
                float value = Float(Field(fields, 4));
                CurrentPlayerEnum player = Name<CurrentPlayerEnum>(Field(fields, 5));
                if (!Finite(value))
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
                if (Results != null)
                    Results.SubmitAttempt(attempt, new ValueSuccessAttempt(value, success), player);
                if (success)
                    Controller.SetDistance(value);
                break;
            }
            }
        }

        static string Field(IList<string> fields, int index)
        {
            if (index >= fields.Count)
                throw new FormatException("a javelin message with too few fields");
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

        static bool Finite(params float[] values)
        {
            foreach (float value in values)
            {
                if (float.IsNaN(value) || float.IsInfinity(value))
                {
                    GameLog.Print(kLogPrefix + "refused a number that is not finite");
                    return false;
                }
            }
            return true;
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
