// Scripts of the game core's scene level: a flow and a results component on the flow-tagged
// object, a game-service reporter, a game behaviour beside a name relay, a behaviour that records
// the messages it receives, and a flythrough manager over two flythroughs beside their paths. Played by the player, the flow starts its event and prints
// the frames of its state changes and of the end of settling.
using System.Collections.Generic;
using OrvikEngine;

namespace SceneFixture
{
    public class SceneFlow : GameFlowController
    {
        bool m_WasSettling;

        public override void Start()
        {
            GameStateChanged += OnStateChanged;
            base.Start();
        }

        public override void RequestAdvance()
        {
        }

        // The event begins on the first frame, once every component has started.
        public override void OnUpdate()
        {
            if (CurrentState == Common.InGame.GameState.Initial)
                AdvanceGameState();
            if (m_WasSettling && !Settling)
                System.Console.WriteLine("Settled at frame " + Time.frameCount);
            m_WasSettling = Settling;
        }

        void OnStateChanged(Common.InGame.GameState state)
        {
            System.Console.WriteLine("Entered " + state + " at frame " + Time.frameCount);
        }
    }

    public class SceneRecords : RecordsManager
    {
        public override void Start()
        {
            GameFlow = SceneLocator.FindGameFlow();
            GameFlow.GameStateChanged += EvaluateResults;
            base.Start();
        }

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

    // A discipline's flythrough manager: the scene's flythroughs by their parents' names.
    public class SceneFlythroughs : FlythroughCameraManager
    {
        protected override void RegisterFlythroughs()
        {
            RegisterFlythroughsByParent();
        }
    }

    public class MessageCatcher : MonoBehaviour
    {
        public static List<string> Received = new List<string>();

        void MarkBarFault() { Received.Add("MarkBarFault"); }
        void OnBarPassed() { Received.Add("OnBarPassed"); }
    }
}
