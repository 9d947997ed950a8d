// Test content: the two-device sends of the game's controllers, for the stand-in controller: each
// change of the athlete's state, and a snapshot every frame of the race while the athlete is not
// idle.
using HundredMetresEvent;
using Common.InGame;
using OrvikEngine;

namespace ContentTestScripts
{
    public class RacePeerSender : MonoBehaviour
    {
        IGameFlow m_Flow;
        IHundredMetresController m_Controller;
        HundredMetresStateMachine m_Machine;

        void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
            m_Controller = HundredMetresLocator.FindController();
            m_Machine = HundredMetresLocator.FindStateMachine();
            m_Controller.PlayerStateChanged += OnStateChanged;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
                m_Machine.SendPlayerState(state);
        }

        void Update()
        {
            if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices || m_Flow.CurrentState != GameState.InAction ||
                m_Controller.GetPlayerState() == PlayerStateEnum.Idle)
                return;
            m_Machine.SendAthleteState((int)m_Controller.GetPlayerState(), m_Controller.GetProgress(),
                                       HundredMetresPerformanceModel.Instance.Rating, m_Controller.GetCountdown(),
                                       m_Controller.GetClock());
        }
    }
}
