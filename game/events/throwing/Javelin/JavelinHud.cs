// The javelin's touch HUD: the throws' HUD with a speed bar that fills with the run-up speed during
// the action, the badge once the attempt is decided, and the best result's marker while the
// athlete waits at the start. It stands still while paused. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinHud : ThrowHud
    {
        public const float SpeedScale = 1.42857146f;
        public const float SpeedStart = 0.01f;

        readonly JavelinHearing m_Hearing;
        JavelinPerformanceModel m_Model;
        UISprite m_SpeedFrame;
        UIProgressBar m_SpeedBar;
        bool m_BarShown;

        public JavelinHud()
        {
            m_Hearing = new JavelinHearing(OnStateChanged);
        }

        public bool SpeedBarShown { get { return m_BarShown; } }
        public UIProgressBar SpeedBar { get { return m_SpeedBar; } }

        protected override int BadgeAtlasTop { get { return 37; } }
        protected override bool Reacting { get { return base.Reacting && !Paused && m_SpeedBar != null; } }

        public override void Start()
        {
            base.Start();
            m_Model = JavelinPerformanceModel.Instance;
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear);
        }

        protected override void AddWidgets(UIRoot root)
        {
            Vector2 atlas = root.textureSize;
            float y = UILayout.ReferenceHeight - 120.0f;
            m_SpeedFrame = root.AddSprite(new Rect(30.0f, y, 270.0f, 70.0f), new UVRect(22, 29, 270, 70, atlas), 1);
            m_SpeedBar = new UIProgressBar(30.0f, y, 270.0f, 70.0f, 3, new UVRect(22, 120, 270, 70, atlas), m_SpeedFrame);
            m_SpeedBar.resizeTextureOnChange = true;
            m_SpeedBar.SetValue(0.0f);
            root.RegisterSprite(m_SpeedBar);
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

        protected override void SetWidgetsVisible(bool paused)
        {
            m_SpeedFrame.SetHidden(paused || !m_BarShown);
            m_SpeedBar.SetHidden(paused || !m_BarShown);
            base.SetWidgetsVisible(paused);
        }

        void SetSpeedBar(bool shown)
        {
            m_BarShown = shown;
            m_SpeedFrame.SetHidden(!shown);
            m_SpeedBar.SetHidden(!shown);
        }

        // The bar and rows stay until the run-up starts.
        protected override void StartAction()
        {
            m_SpeedBar.SetValue(SpeedStart);
            SetSpeedBar(true);
        }

        protected override void EndAction()
        {
            SetSpeedBar(false);
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (!Reacting)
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
