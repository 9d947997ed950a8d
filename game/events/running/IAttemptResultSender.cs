// The state machine's sending of a finished run's time to the other device, as the flow reaches
// it. Main thread only.
using Common.InGame;

public interface IAttemptResultSender
{
    void SendPlayerMessage(float result, CurrentPlayerEnum player);
}
