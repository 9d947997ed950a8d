// A discipline flow as the disciplines build theirs: it starts the automatic advances on
// Welcome and AttemptStart, advances on the player's request in the waiting states, and resumes
// a saved game when its HUD is ready.
using Common.InGame;

namespace GameCoreTests
{
    public class StandInFlow : GameFlowController
    {
        public StandInFlow(IPeerRelay relay, IEventResults results)
        {
            StateMachine = relay;
            EventResults = results;
            GameStateChanged += OnStateChanged;
        }

        public void SetResults(IEventResults results)
        {
            EventResults = results;
        }

        public override void RequestAdvance()
        {
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && !IsLocalTurn())
                return;
            if (Settling)
                return;
            if (CurrentState == GameState.Presentation || CurrentState == GameState.GetReady ||
                CurrentState == GameState.AttemptOver)
                AdvanceGameState();
        }

        public void OnHudReady()
        {
            GameSession session = GameSession.Instance;
            if (session.ResumePending)
            {
                RestoreSavedGame();
                AttemptCount = EventResults.AttemptTables[CurrentPlayerEnum.PlayerOne].Count;
                SetGameState(GameState.Presentation);
            }
            else if (session.GameMode != GameModeEnum.TwoDevices || session.NetworkTurn == 0)
            {
                AdvanceGameState();
            }
            SetAllPaused(false);
        }

        void OnStateChanged(GameState state)
        {
            if (state == GameState.Welcome)
            {
                AttemptCount = 0;
                StartAutoAdvance();
            }
            else if (state == GameState.AttemptStart)
            {
                StartAutoAdvance();
            }
        }
    }
}
