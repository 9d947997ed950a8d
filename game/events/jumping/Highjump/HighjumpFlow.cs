// The high jump's game flow over the discipline template; it says once which session it runs for.
// The athlete walks to the start while
// the player sets the bar, and the flow moves on when the player confirms the height. Each jump
// is recorded with the bar's height: a balk, clearance or knock at once, a run-out when its
// attempt ends. An attempt counts when the bar stands, the athlete landed and no fault was
// marked. In two-device play the acting device records and sends the attempt; the watching one
// gets it from the peer. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpFlow : DisciplineFlow<IHighjumpController, PlayerStateEnum>
    {
        public IJumpBar bar;
        public IHighjumpTrajectory trajectory;
        public IHighjumpPeer peer;
        public bool recordPending;
        bool m_CurvesCaptured;

        protected override IHighjumpController FindController() { return HighjumpLocator.FindController(); }
        protected override IEventHud FindHud() { return HighjumpLocator.FindHud(); }

        protected override bool AdvancesFromAttemptStart { get { return false; } }

        public override void Start()
        {
            GameLog.Print(StageProbe.Describe(Application.loadedLevelName, GameSession.Instance));
            bar = HighjumpLocator.FindBar();
            trajectory = HighjumpLocator.FindTrajectory();
            peer = HighjumpLocator.FindPeer();
            base.Start();
        }

        protected override void OnStateEntered(GameState state)
        {
            // The flight curves' shapes, kept once before they are first raised.
            if (state == GameState.Welcome && !m_CurvesCaptured && trajectory != null)
            {
                trajectory.CaptureFlightCurves();
                m_CurvesCaptured = true;
            }
        }

        protected override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.None:
            case PlayerStateEnum.WaitingForStart:
            case PlayerStateEnum.GetSet:
                recordPending = false;
                break;
            case PlayerStateEnum.Balk:
            case PlayerStateEnum.Cleared:
            case PlayerStateEnum.Knocked:
                recordPending = false;
                RecordAttempt();
                break;
            case PlayerStateEnum.RunOut:
                recordPending = true;
                break;
            case PlayerStateEnum.AttemptOver:
                if (recordPending)
                {
                    recordPending = false;
                    RecordAttempt();
                }
                break;
            }
        }

        void RecordAttempt()
        {
            GameSession session = GameSession.Instance;
            bool twoDevices = session.GameMode == GameModeEnum.TwoDevices;
            if (twoDevices && !IsLocalTurn())
                return;
            if (bar == null || controller == null || EventResults == null)
            {
                GameLog.Print("HighjumpFlow: no bar, controller or results to record the attempt");
                return;
            }
            bool success = !bar.IsKnocked() && controller.Landed && !controller.BarFault;
            float value = bar.Height;
            CurrentPlayerEnum player = GetCurrentPlayer();
            EventResults.SubmitAttempt(AttemptCount, new ValueSuccessAttempt(value, success), player);
            if (twoDevices && peer != null)
                peer.SendPlayerMessage(AttemptCount, success, value, player);
        }
    }
}
