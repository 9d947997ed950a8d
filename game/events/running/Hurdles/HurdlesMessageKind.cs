// The kinds of athlete message this discipline's state machine exchanges with the peer. Sent as
// the member name.
namespace HurdlesEvent
{
    public enum HurdlesMessageKind
    {
        AthleteState = 0,
        PlayerState = 1,
        AttemptResult = 2,
        FinishSignal = 3,
    }
}
