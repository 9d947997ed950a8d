// The javelin's touch HUD: the field events' result bar, attempt rows and pause button switched
// with the attempt, a speed bar that fills with the run-up speed, a result badge once the attempt
// is decided, and the best result's marker while the athlete waits at the start. Each added
// widget's flag says whether it is meant to be visible, so that the HUD shown again after a pause
// brings back exactly those. Nothing reacts before the widgets are built. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinHud : FieldEventHud
    {
        public const float SpeedScale = 1.42857146f;
        public const float SpeedStart = 0.01f;
        public static readonly Rect BadgeRect = new Rect(824.0f, 40.0f, 200.0f, 66.0f);

        IJavelinController m_Controller;
        JavelinPerformanceModel m_Model;
        UISprite m_SpeedFrame;
        UIProgressBar m_SpeedBar;
        UISprite m_Badge;
        bool m_BarShown;
        bool m_BadgeShown;

        public bool SpeedBarShown { get { return m_BarShown; } }
        public bool BadgeShown { get { return m_BadgeShown; } }
        public UIProgressBar SpeedBar { get { return m_SpeedBar; } }

        public override void Start()
        {
            base.Start();
            m_Controller = JavelinLocator.Controller();
            m_Model = JavelinPerformanceModel.Instance;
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
                Vector2 atlas = root.textureSize;
                float y = UILayout.ReferenceHeight - 120.0f;
                m_SpeedFrame = root.AddSprite(new Rect(30.0f, y, 270.0f, 70.0f), new UVRect(22, 29, 270, 70, atlas), 1);
                m_SpeedBar = new UIProgressBar(30.0f, y, 270.0f, 70.0f, 3, new UVRect(22, 120, 270, 70, atlas), m_SpeedFrame);
                m_SpeedBar.resizeTextureOnChange = true;
                m_SpeedBar.SetValue(0.0f);
                root.RegisterSprite(m_SpeedBar);
                m_Badge = root.AddSprite(BadgeRect, new UVRect(836, 37, 152, 66, atlas), 2);
                m_SpeedFrame.SetHidden(true);
                m_SpeedBar.SetHidden(true);
                m_Badge.SetHidden(true);
            }
            base.BuildWidgets();
        }

        // The speed runs from 0.3 to 1.0; the bar from empty to full.
        public static float SpeedValue(float speed)
        {
            return (speed - RunningPerformanceModel.MinRating) * SpeedScale;
        }

        public override void OnUpdate()
        {
            if (!Built || Paused || m_SpeedBar == null || Flow == null || Flow.CurrentState != GameState.InAction)
                return;
            m_SpeedBar.SetValue(SpeedValue(m_Model.Speed));
        }

        public override void SetVisible(bool paused)
        {
            if (m_SpeedBar != null)
            {
                m_SpeedFrame.SetHidden(paused || !m_BarShown);
                m_SpeedBar.SetHidden(paused || !m_BarShown);
                m_Badge.SetHidden(paused || !m_BadgeShown);
            }
            base.SetVisible(paused);
        }

        void SetSpeedBar(bool shown)
        {
            m_BarShown = shown;
            m_SpeedFrame.SetHidden(!shown);
            m_SpeedBar.SetHidden(!shown);
        }

        void SetBadge(bool shown)
        {
            m_BadgeShown = shown;
            m_Badge.SetHidden(!shown);
        }

        void OnAttemptState(GameState state)
        {
            if (!Built || Paused || m_SpeedBar == null)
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
                m_SpeedBar.SetValue(SpeedStart);
                SetSpeedBar(true);
                break;
            case GameState.AttemptOver:
                UpdateAttemptMarks();
                SetSpeedBar(false);
                break;
            case GameState.EventOver:
                SetSpeedBar(false);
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
            if (!Built || Paused || m_SpeedBar == null)
                return;
            bool best = state == PlayerStateEnum.Ready && SaveGame.GetBestResult(EventEnum.Javelin) != 0.0f;
            if (BestMarker != null)
            {
                BestMarker.SetHidden(!best);
                MarkerShown = best;
            }
            switch (state)
            {
            case PlayerStateEnum.Landed:
            case PlayerStateEnum.Overrun:
            case PlayerStateEnum.EarlyRelease:
            case PlayerStateEnum.Celebrate:
            case PlayerStateEnum.NoMark:
                SetBadge(true);
                UpdateAttemptMarks();
                ShowBar();
                ShowRows();
                break;
            case PlayerStateEnum.RunUp:
                HideBar();
                HideRows();
                break;
            }
        }
    }
}
