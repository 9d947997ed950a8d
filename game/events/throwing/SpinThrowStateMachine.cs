// A spin throw's relay between the two devices: the acting device sends the athlete's state
// changes, its progress every frame, the release and each attempt's result; the watching device
// replays them on its controller, the remote athlete's interpolation and the attempt tables. The
// message kinds are every spin throw's (Signal, AthleteState, PlayerState, PlayerMessage, by
// name); each discipline gives its channel and its controller's side. What every throw's relay
// does alike is ThrowRelay's. Main thread only.
using System.Collections.Generic;
using System.Globalization;

public abstract class SpinThrowStateMachine : ThrowRelay
{
    // The controller's side of the messages: its state by number and by name, the distance, a
    // peer's drop (the early lift's outcome, then the drop) and release.
    protected abstract int ControllerState { get; }
    protected abstract void SetControllerState(string name);
    protected abstract void SetControllerDistance(float distance);
    protected abstract void ReplayDrop(float power);
    protected abstract void ReplayRelease(float angle, float power);

    protected override string MessageNoun { get { return "throw"; } }

    public void SendSignal(bool dropped, float angle, float power)
    {
        Send(true, Join(ThrowMessageKind.Signal.ToString(), dropped.ToString(), Number(angle), Number(power)));
    }

    public void SendAthleteState(int state, float progress, float a, float b)
    {
        Send(false, Join(ThrowMessageKind.AthleteState.ToString(), state.ToString(CultureInfo.InvariantCulture),
                         Number(progress), Number(LevelTime()), Number(a), Number(b)));
    }

    public override void OnPeerMessage(string text)
    {
        IList<string> fields = NetworkPeer.SplitFields(text);
        if (HandleFlowMessage(fields))
            return;
        ThrowMessageKind kind = Name<ThrowMessageKind>(Field(fields, 1));
        switch (kind)
        {
        case ThrowMessageKind.Signal:
        {
            bool dropped = Bool(Field(fields, 2));
            float angle = Float(Field(fields, 3));
            float power = Float(Field(fields, 4));
            if (!Finite(angle, power))
                return;
            if (dropped)
                ReplayDrop(power);
            else
                ReplayRelease(angle, power);
            break;
        }
        case ThrowMessageKind.AthleteState:
        {
            int state = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
            float progress = Float(Field(fields, 3));
            float senderTime = Float(Field(fields, 4));
            if (!Finite(progress, senderTime))
                return;
            if (state == ControllerState && (object)Interpolation != null)
                Interpolation.AddState(state, progress, 0.0f, senderTime);
            break;
        }
        case ThrowMessageKind.PlayerState:
            SetControllerState(Field(fields, 2));
            break;
        case ThrowMessageKind.PlayerMessage:
            ReceivePlayerMessage(fields);
            break;
        }
    }

    protected override void OnPeerResult(float value, bool success)
    {
        SetControllerDistance(value);
    }
}
