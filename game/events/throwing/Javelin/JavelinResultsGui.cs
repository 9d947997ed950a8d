// The javelin's overlay: each player's panel of three attempts, the current result line while the
// HUD shows it (with the stored best while the athlete waits at the start), and the hint pages
// that teach the three gestures on the overlay's two indicators. Main thread only.
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinResultsGui : InGameOverlay
    {
        public const string ValidMarkPath = "Overlay/ValidMark";
        public const string FailedMarkPath = "Overlay/FailedMark";
        public const string AttemptIconPath = "Overlay/JavelinIcon";
        public const string PlayerOneCaption = "Player 1";
        public const string PlayerTwoCaption = "Player 2";
        public const string PointsFormat = "Points: {0}";
        public const string NoValueFormat = "{0}. -";
        public const string ValueFormat = "{0}. {1:0.00} m";
        public const string UnitLabel = "m";
        public const string LabelStyle = "RunningResult";
        public const string PanelStyle = "RunningPanel";
        // Captions of pages 0 to 4.
        public static readonly int[] CaptionsByPage = { 0, 0, 2, 3, 4, 0, 0 };
        public static readonly Vector2 LastHintCorner = new Vector2(400.0f, 100.0f);

        // The scene's pictures by page; the start files them into the arrays below.
        public Texture HintImage1, HintImage2, HintImage3, HintImage4;
        public Texture HintCaption2, HintCaption3, HintCaption4;
        // Indexed by page; 0 and the captions of pages 0 and 1 unused.
        public Texture[] HintImages = new Texture[5];
        public Texture[] HintCaptions = new Texture[5];

        readonly SpinHints m_Hints = new SpinHints(CaptionsByPage);
        IJavelinController m_Controller;
        IEventResults m_Results;
        IJavelinInput m_Input;
        IEventHud m_Hud;
        Texture m_ValidMark;
        Texture m_FailedMark;
        Texture m_AttemptIcon;

        public SpinHints Hints { get { return m_Hints; } }

        public override void Start()
        {
            Flow = SceneLocator.FindGameFlow();
            m_Controller = JavelinLocator.Controller();
            m_Results = SceneLocator.FindEventResults();
            m_Input = JavelinLocator.Input();
            m_Hud = JavelinLocator.StartNotifier();
            if (Flow != null)
                Flow.GameStateChanged += OnFlowState;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            m_ValidMark = Resources.Load(ValidMarkPath) as Texture;
            m_FailedMark = Resources.Load(FailedMarkPath) as Texture;
            m_AttemptIcon = Resources.Load(AttemptIconPath) as Texture;
            Texture[] images = { null, HintImage1, HintImage2, HintImage3, HintImage4 };
            Texture[] captions = { null, null, HintCaption2, HintCaption3, HintCaption4 };
            for (int i = 1; i < images.Length; ++i)
            {
                if ((object)images[i] != null)
                    HintImages[i] = images[i];
                if ((object)captions[i] != null)
                    HintCaptions[i] = captions[i];
            }
            base.Start();
        }

        public void OnDestroy()
        {
            if (Flow != null)
                Flow.GameStateChanged -= OnFlowState;
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
        }

        void OnFlowState(GameState state)
        {
            if (ShowsFirstHelpPage(state))
                ShowHint(1);
            else if (state == GameState.EventOver)
                ShowHint(0);
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Ready:
                ShowHint(2);
                break;
            case PlayerStateEnum.RunUp:
            case PlayerStateEnum.Throwing:
            case PlayerStateEnum.Overrun:
            case PlayerStateEnum.EarlyRelease:
                ShowHint(0);
                break;
            }
        }

        // The run-up's hints: the strokes once they count, the throw swipe in its window.
        public override void OnUpdate()
        {
            if (Flow == null || m_Controller == null || Flow.CurrentState != GameState.InAction ||
                m_Controller.State != PlayerStateEnum.RunUp)
                return;
            float progress = m_Controller.Progress;
            if (progress > JavelinController.StrokeWindow)
                ShowHint(3);
            if (progress >= JavelinController.ThrowWindow && progress <= 1.0f)
                ShowHint(4);
        }

        public override void RestoreIndicators()
        {
            ShowHint(m_Hints.Page);
        }

        public void ShowHint(int page)
        {
            GameSession session = GameSession.Instance;
            bool watching = session.GameMode == GameModeEnum.TwoDevices && session.NetworkTurn == 1;
            int image;
            int caption;
            m_Hints.Show(page, GameSettings.Instance.ShowInstructions, watching, out image, out caption);
            ShowIndicator(IndicatorOne, image == 0 ? null : HintImages[image], ImageRect(image));
            ShowIndicator(IndicatorTwo, caption == 0 ? null : HintCaptions[caption], CaptionRect(caption));
        }

        Rect ImageRect(int image)
        {
            switch (image)
            {
            case 1: return UILayout.Entry12;
            case 2: return UILayout.Entry13;
            case 3: return UILayout.Entry14;
            }
            Texture texture = image == 4 ? HintImages[4] : null;
            return texture == null ? new Rect(0, 0, 0, 0)
                                   : new Rect(LastHintCorner.x, LastHintCorner.y, texture.width, texture.height);
        }

        Rect CaptionRect(int caption)
        {
            switch (caption)
            {
            case 2: return UILayout.Entry15;
            case 3: return UILayout.Entry17;
            }
            Texture texture = caption == 4 ? HintCaptions[4] : null;
            return texture == null ? new Rect(0, 0, 0, 0)
                                   : new Rect(512.0f - texture.width / 2.0f, 668.0f - texture.height, texture.width, texture.height);
        }

        public override void DrawPlayPage()
        {
            EventHudBase hud = m_Hud as EventHudBase;
            if (hud == null || !hud.BarShown || m_Controller == null)
                return;
            bool first = GameSession.Instance.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
            DrawCurrentResult(first ? PlayerOneCaption : PlayerTwoCaption, m_Controller.ResultText, UnitLabel, LabelStyle);
            if (m_Controller.State == PlayerStateEnum.Ready && BestResult != 0.0f)
                Label(BestResultRect, string.Format(CultureInfo.InvariantCulture, BestResultFormat, BestResult, UnitText),
                      BestResultStyle);
        }

        public override void DrawPlayerPanel(CurrentPlayerEnum player, float x)
        {
            GUI.BeginGroup(UILayout.PanelRect(x), string.Empty, PanelStyle);
            Label(UILayout.Entry8, player == CurrentPlayerEnum.PlayerOne ? PlayerOneCaption : PlayerTwoCaption, LabelStyle);
            if (Flow != null && Flow.CurrentState == GameState.EventOver && m_Results != null)
            {
                int points = player == CurrentPlayerEnum.PlayerOne ? m_Results.EventPointsOne : m_Results.EventPointsTwo;
                Label(UILayout.Entry9, string.Format(CultureInfo.InvariantCulture, PointsFormat, points), LabelStyle);
            }
            Dictionary<int, ValueSuccessAttempt> table = null;
            if (m_Results != null && m_Results.AttemptTables != null)
                m_Results.AttemptTables.TryGetValue(player, out table);
            for (int i = 1; i <= ThrowScoring.AttemptsPerEvent; ++i)
            {
                if (m_AttemptIcon != null)
                    DrawTexture(UILayout.AttemptIconRect(i), m_AttemptIcon);
                ValueSuccessAttempt attempt;
                if (table == null || !table.TryGetValue(i, out attempt))
                    continue;
                Texture mark = attempt.Success ? m_ValidMark : m_FailedMark;
                if (mark != null)
                    DrawTexture(UILayout.AttemptMarkRect(i), mark);
                string text = attempt.Value == 0.0f
                    ? string.Format(CultureInfo.InvariantCulture, NoValueFormat, i)
                    : string.Format(CultureInfo.InvariantCulture, ValueFormat, i, attempt.Value);
                Label(UILayout.AttemptValueRect(i), text, LabelStyle);
            }
            GUI.EndGroup();
        }
    }
}
