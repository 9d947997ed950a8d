// Scripts of the game core's scene level: a flow and a results component on the flow-tagged
// object, a game-service reporter, a game behaviour beside a name relay, and a behaviour that
// records the messages it receives.
using System.Collections.Generic;
using OrvikEngine;

namespace SceneFixture
{
    public class SceneFlow : GameFlowController
    {
        public override void RequestAdvance()
        {
        }
    }

    public class SceneRecords : RecordsManager
    {
        public override string TargetText(CurrentPlayerEnum player) { return ""; }
        public override string RecordNameKey { get { return GameConstants.DiscusRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.DiscusRecordValueKey; } }
    }

    public class SceneReporter : MonoBehaviour, IGameCenterReporter
    {
        public void ReportEventScore(EventEnum gameEvent, float value) {}
        public void ReportScore(float total) {}
        public void ReportEventAchievements(int tier) {}
        public void ReportAchievementTriple() {}
        public void ReportNetworkWin() {}
        public void ReportCompetitionAchievement(int tier) {}
    }

    public class IdleBehaviour : GameBehaviour
    {
    }

    public class MessageCatcher : MonoBehaviour
    {
        public static List<string> Received = new List<string>();

        void OnTakeOff() { Received.Add("OnTakeOff"); }
        void OnLanding() { Received.Add("OnLanding"); }
    }
}
