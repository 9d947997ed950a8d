// The kinds of flow message the athlete state machine base exchanges with the peer. Sent as the
// member name.
public enum FlowMessageTag
{
    StateChange = 0,
    Ready = 1,
    Text = 2,
    Notice = 3,
}
