// The long jump's touch HUD: the run-speed meter during the attempt, the label once the attempt
// is decided, and the field events' attempt marks. Each widget's flag says whether it is meant to
// be visible, so that showing the HUD again after a pause brings back exactly those. Nothing
// reacts before the widgets are built. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpHud : FieldEventHud
    {
        public const float MeterScale = 1.4285715f;
        public const float MeterY = UILayout.ReferenceHeight - 120.0f;
        // Not 0: the bar keeps its full width when set to the value it already holds.
        public const float MeterStart = 0.01f;

        public ILongjumpController controller;
        public LongjumpPerformanceModel performance;
        public UIProgressBar meter;
        public UISprite meterBar;
        public UISprite label;
        public bool labelShown, meterShown;
        public float meterScale = MeterScale;

        public override void Start()
        {
            base.Start();
            controller = LongjumpLocator.FindController();
            performance = LongjumpPerformanceModel.Instance;
            if (Flow != null)
                Flow.GameStateChanged += OnLongjumpGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnPlayerStateChanged;
            else
                GameLog.Print("HUD: the scene has no long jump controller");
        }

        public override void BuildWidgets()
        {
            UIRoot root = UIRoot.instance;
            if (root != null)
            {
                Vector2 atlas = root.textureSize;
                meterBar = root.AddSprite(new Rect(30f, MeterY, 270f, 70f), new UVRect(22, 29, 270, 70, atlas), 1);
                meter = new UIProgressBar(30f, MeterY, 270f, 70f, 3, new UVRect(22, 120, 270, 70, atlas), meterBar);
                meter.resizeTextureOnChange = true;
                meter.SetValue(0f);
                root.RegisterSprite(meter);
                label = root.AddSprite(new Rect(824f, 40f, 200f, 66f), new UVRect(836, 549, 152, 66, atlas), 1);
                meterBar.SetHidden(true);
                meter.SetHidden(true);
                label.SetHidden(true);
            }
            base.BuildWidgets();
        }

        public override void SetVisible(bool paused)
        {
            if (Built && meter != null)
            {
                meterBar.SetHidden(paused || !meterShown);
                meter.SetHidden(paused || !meterShown);
                label.SetHidden(paused || !labelShown);
            }
            base.SetVisible(paused);
        }

        public override void OnUpdate()
        {
            if (!Built || meter == null || Flow == null || Flow.CurrentState != GameState.InAction || performance == null)
                return;
            meter.SetValue(MeterValue(performance.Speed()));
        }

        // The speed runs from 0.3 to 1.0; the meter from empty to full.
        public float MeterValue(float speed)
        {
            return (speed - RunningPerformanceModel.MinRating) * meterScale;
        }

        void ShowMeter(bool shown)
        {
            meterShown = shown;
            meterBar.SetHidden(!shown);
            meter.SetHidden(!shown);
        }

        void ShowLabel(bool shown)
        {
            labelShown = shown;
            label.SetHidden(!shown);
        }

        internal void OnLongjumpGameStateChanged(GameState state)
        {
            if (!Built || meter == null)
                return;
            switch (state)
            {
            case GameState.AttemptStart:
                ShowMeter(false);
                ShowLabel(false);
                ShowBar();
                ShowRows();
                UpdateAttemptMarks();
                ShowPauseButton();
                break;
            case GameState.InAction:
                meter.SetValue(MeterStart);
                ShowMeter(true);
                HideBar();
                break;
            case GameState.AttemptOver:
                ShowBar();
                UpdateAttemptMarks();
                break;
            case GameState.EventOver:
                ShowMeter(false);
                ShowLabel(false);
                HideBar();
                HideRows();
                HidePauseButton();
                break;
            case GameState.Standings:
                ShowBar();
                break;
            }
        }

        internal void OnPlayerStateChanged(PlayerStateEnum state)
        {
            if (!Built || meter == null)
                return;
            switch (state)
            {
            case PlayerStateEnum.Landed:
            case PlayerStateEnum.EarlyTakeOff:
            case PlayerStateEnum.RunThrough:
                ShowMeter(false);
                ShowLabel(true);
                ShowBar();
                UpdateAttemptMarks();
                break;
            }
        }
    }
}
