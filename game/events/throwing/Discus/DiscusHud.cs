// The discus's touch HUD: the field events' bar, attempt rows and pause button, switched with
// the attempt, and a result badge shown once the discus is down. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusHud : FieldEventHud
    {
        public static readonly Rect BadgeRect = new Rect(824.0f, 40.0f, 200.0f, 66.0f);

        UISprite m_Badge;
        bool m_BadgeShown;
        IDiscusController m_Controller;

        public bool BadgeShown { get { return m_BadgeShown; } }

        public override void Start()
        {
            base.Start();
            m_Controller = DiscusLocator.FindController();
            if (Flow != null)
                Flow.GameStateChanged += OnAttemptState;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
        }

        public void OnDestroy()
        {
            if (Flow != null)
                Flow.GameStateChanged -= OnAttemptState;
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
        }

        public override void BuildWidgets()
        {
            UIRoot root = UIRoot.instance;
            if (root != null)
            {
                m_Badge = root.AddSprite(BadgeRect, new UVRect(836, 549, 152, 66, root.textureSize), 2);
                m_Badge.SetHidden(true);
            }
            base.BuildWidgets();
        }

        public override void SetVisible(bool paused)
        {
            if (m_Badge != null)
                m_Badge.SetHidden(paused || !m_BadgeShown);
            base.SetVisible(paused);
        }

        void SetBadge(bool shown)
        {
            m_BadgeShown = shown;
            if (m_Badge != null)
                m_Badge.SetHidden(!shown);
        }

        void OnAttemptState(GameState state)
        {
            if (!Built)
                return;
            switch (state)
            {
            case GameState.AttemptStart:
                SetBadge(false);
                UpdateAttemptMarks();
                ShowBar();
                ShowRows();
                ShowPauseButton();
                break;
            case GameState.InAction:
                HideBar();
                HideRows();
                break;
            case GameState.AttemptOver:
                UpdateAttemptMarks();
                break;
            case GameState.EventOver:
                SetBadge(false);
                HideRows();
                HideBar();
                HidePauseButton();
                break;
            case GameState.Standings:
                ShowBar();
                break;
            }
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (!Built)
                return;
            switch (state)
            {
            case PlayerStateEnum.Spin:
                HideRows();
                HideBar();
                break;
            case PlayerStateEnum.Landed:
                ShowBar();
                ShowRows();
                SetBadge(true);
                break;
            case PlayerStateEnum.ValidThrow:
            case PlayerStateEnum.Foul:
            case PlayerStateEnum.Dropped:
            case PlayerStateEnum.NoRelease:
                UpdateAttemptMarks();
                break;
            }
        }
    }
}
