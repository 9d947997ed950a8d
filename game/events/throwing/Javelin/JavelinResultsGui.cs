// The javelin's overlay: the throws' overlay with the stored best beside the result while the
// athlete waits at the start, and the five hint pages that teach the three gestures, turned by
// the athlete's states and the run-up's progress. Main thread only.
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinResultsGui : ThrowResultsGui
    {
        // Captions of pages 0 to 4.
        public static readonly int[] CaptionsByPage = { 0, 0, 2, 3, 4, 0, 0 };
        public static readonly Vector2 LastHintCorner = new Vector2(400.0f, 100.0f);

        // The scene's pictures by page; the start files them into the arrays below.
        public Texture HintImage1, HintImage2, HintImage3, HintImage4;
        public Texture HintCaption2, HintCaption3, HintCaption4;
        // Indexed by page; 0 and the captions of pages 0 and 1 unused.
        public Texture[] HintImages = new Texture[5];
        public Texture[] HintCaptions = new Texture[5];

        readonly JavelinHearing m_Hearing;

        public JavelinResultsGui() : base(CaptionsByPage)
        {
            m_Hearing = new JavelinHearing(OnStateChanged);
        }

        IJavelinController Controller { get { return m_Hearing.Controller; } }

        protected override string AttemptIconPath { get { return "Overlay/JavelinIcon"; } }
        protected override string CurrentResultText { get { return Controller.ResultText; } }
        protected override Texture[] Images { get { return HintImages; } }
        protected override Texture[] Captions { get { return HintCaptions; } }

        public override void Start()
        {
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

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear);
        }

        protected override void OnFlowState(GameState state)
        {
            base.OnFlowState(state);
            if (state == GameState.EventOver)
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
            if (Flow == null || Controller == null || Flow.CurrentState != GameState.InAction ||
                Controller.State != PlayerStateEnum.RunUp)
                return;
            float progress = Controller.Progress;
            if (progress > JavelinController.StrokeWindow)
                ShowHint(3);
            if (progress >= JavelinController.ThrowWindow && progress <= 1.0f)
                ShowHint(4);
        }

        // Pages 1 to 3 at their layout entries, the last page's picture from a fixed corner.
        protected override Rect ImageRect(int image, Texture picture)
        {
            switch (image)
            {
            case 1: return UILayout.Entry12;
            case 2: return UILayout.Entry13;
            case 3: return UILayout.Entry14;
            }
            Texture texture = image == 4 ? picture : null;
            return texture == null ? new Rect(0, 0, 0, 0)
                                   : new Rect(LastHintCorner.x, LastHintCorner.y, texture.width, texture.height);
        }

        protected override Rect CaptionRect(int caption, Texture text)
        {
            switch (caption)
            {
            case 2: return UILayout.Entry15;
            case 3: return UILayout.Entry17;
            }
            Texture texture = caption == 4 ? text : null;
            return Centred(texture, 668.0f - Height(texture));
        }

        // The stored best joins the result while the athlete waits at the start.
        protected override void DrawResult(string caption)
        {
            if (Controller == null)
                return;
            base.DrawResult(caption);
            if (Controller.State == PlayerStateEnum.Ready && BestResult != 0.0f)
                Label(BestResultRect, string.Format(CultureInfo.InvariantCulture, BestResultFormat, BestResult, UnitText),
                      BestResultStyle);
        }
    }
}
