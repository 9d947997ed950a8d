// The javelin's relay between the two devices: the acting device sends the athlete's state
// changes, its progress and speed every frame, each release and each attempt's result; the
// watching device replays them on its controller, the remote athlete's interpolation and the
// attempt tables. What every throw's relay does alike is ThrowRelay's. Main thread only.
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinStateMachine : ThrowRelay
    {
        public IJavelinController Controller { get; set; }
        public JavelinPerformanceModel Model { get; private set; }

        public override PeerChannel Channel { get { return PeerChannel.Javelin; } }
        protected override string LogPrefix { get { return "Javelin peer: "; } }
        protected override string MessageNoun { get { return "javelin"; } }

        public override void Start()
        {
            base.Start();
            Controller = JavelinLocator.Controller();
            Model = JavelinPerformanceModel.Instance;
        }

        protected override void HearPeer(bool hear)
        {
            if (hear)
                Peer.JavelinMessage += OnPeerMessage;
            else
                Peer.JavelinMessage -= OnPeerMessage;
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
            SendPlayerStateName(state.ToString());
        }

        public override void OnPeerMessage(string text)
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
                ReceivePlayerMessage(fields);
                break;
            }
        }

        // Only a valid throw's distance is shown.
        protected override void OnPeerResult(float value, bool success)
        {
            if (success)
                Controller.SetDistance(value);
        }
    }
}
