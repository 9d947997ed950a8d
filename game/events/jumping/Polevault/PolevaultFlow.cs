// The pole vault's game flow over the discipline template. The athlete walks to the start while
// the player sets the bar, and the flow moves on when the player confirms the height. An attempt
// is recorded as soon as it is decided (an early plant, a run-through, a clearance or a failure),
// with the controller's result. In two-device play the acting device records and sends the
// attempt; the watching one gets it from the peer. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultFlow : DisciplineFlow<IPolevaultController, PlayerStateEnum>
    {
        public PolevaultPathSet paths;
        public IPolevaultPeer peer;
        bool m_PathsStored;

        protected override IPolevaultController FindController() { return PolevaultLocator.FindController(); }
        protected override IEventHud FindHud() { return PolevaultLocator.FindHud(); }

        protected override bool AdvancesFromAttemptStart { get { return false; } }

        public override void Start()
        {
            GameLog.Print(StageProbe.Describe(Application.loadedLevelName, GameSession.Instance));
            paths = PolevaultLocator.FindPathSet() as PolevaultPathSet;
            peer = PolevaultLocator.FindPeer();
            base.Start();
        }

        // The swing's and flight's scene shapes, kept once before they are first bent.
        protected override void BeforeFirstAdvance()
        {
            if (m_PathsStored || paths == null)
                return;
            paths.StorePaths();
            m_PathsStored = true;
        }

        protected override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.EarlyPlant:
            case PlayerStateEnum.RunThrough:
            case PlayerStateEnum.Cleared:
            case PlayerStateEnum.Failed:
                RecordAttempt();
                break;
            }
        }

        void RecordAttempt()
        {
            bool twoDevices = GameSession.Instance.GameMode == GameModeEnum.TwoDevices;
            if (twoDevices && !IsLocalTurn())
                return;
            if (controller == null || EventResults == null)
            {
                GameLog.Print("PolevaultFlow: no controller or results to record the attempt");
                return;
            }
            ValueSuccessAttempt result = controller.AttemptResult();
            CurrentPlayerEnum player = GetCurrentPlayer();
            EventResults.SubmitAttempt(AttemptCount, result, player);
            if (twoDevices && peer != null)
                peer.SendPlayerMessage(AttemptCount, result.Success, result.Value, player);
        }
    }
}
