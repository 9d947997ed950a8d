// The flow's relay that also records the run's time sent to the other device.
using Common.InGame;
using GameCoreTests;

namespace RunningEventTests
{
    public class ResultRelay : RelayDouble, IAttemptResultSender
    {
        public void SendPlayerMessage(float result, CurrentPlayerEnum player)
        {
            Sent.Add("result:" + result + " " + player);
        }
    }
}
