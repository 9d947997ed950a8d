// The HUD base of the six field events: the row of three attempt marks (failed, valid, not yet
// made) of the current player, slid in and out like the bar. The marks are made after HudReady
// is raised, so the discipline may not touch them in its HudReady handler. Main thread only.
using System.Collections;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public class FieldEventHud : EventHudBase
{
    public const string RowsSlideRoutine = "RowsSlide";
    public const float RowsHiddenY = 32f;
    public const float RowsShownY = -3f;

    public IEventResults EventResults;
    public List<UISprite> AttemptMarks;
    public UVRect FailMarkUV;
    public UVRect ValidMarkUV;
    public UVRect EmptyMarkUV;
    public bool RowsShown;

    bool m_RowsShownUnpaused;

    public FieldEventHud()
    {
        AttemptMarks = new List<UISprite>();
    }

    public bool RowsShownUnpaused
    {
        get { return m_RowsShownUnpaused; }
        set { m_RowsShownUnpaused = value; }
    }

    public override void Start()
    {
        base.Start();
        EventResults = SceneLocator.FindEventResults();
        if (Flow != null)
            Flow.GameStateChanged += OnAttemptState;
        HearController(true);
    }

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnAttemptState;
        HearController(false);
    }

    // The discipline's reaction to the flow's states, heard from start to destruction.
    protected virtual void OnAttemptState(GameState state)
    {
    }

    // Subscribes to the discipline's controller (or lets go of it).
    protected virtual void HearController(bool hear)
    {
    }

    public override void BuildWidgets()
    {
        base.BuildWidgets();
        if (!Built)
            return;
        UIRoot root = UIRoot.instance;
        Vector2 atlas = root.textureSize;
        FailMarkUV = new UVRect(442, 222, 32, 32, atlas);
        ValidMarkUV = new UVRect(331, 223, 32, 32, atlas);
        EmptyMarkUV = new UVRect(333, 183, 32, 32, atlas);
        for (int k = 0; k < 3; ++k)
            AttemptMarks.Add(root.AddSprite(new Rect(60f + 40f * k, -32f, 32f, 32f), EmptyMarkUV, 2));
    }

    // Mark k shows attempt k + 1 of the current player.
    public void UpdateAttemptMarks()
    {
        Dictionary<int, ValueSuccessAttempt> table = null;
        if (EventResults != null && EventResults.AttemptTables != null)
            EventResults.AttemptTables.TryGetValue(Flow.GetCurrentPlayer(), out table);
        for (int k = 0; k < AttemptMarks.Count; ++k)
        {
            ValueSuccessAttempt attempt;
            UVRect uv = EmptyMarkUV;
            if (table != null && table.TryGetValue(k + 1, out attempt))
                uv = attempt.Success ? ValidMarkUV : FailMarkUV;
            AttemptMarks[k].uvFrame = uv;
            AttemptMarks[k].UpdateTransform();
        }
    }

    public void ShowRows()
    {
        StopSlide(RowsSlideRoutine);
        if (!Paused)
            m_RowsShownUnpaused = true;
        RowsShown = true;
        StartSlide(RowsSlideRoutine);
    }

    public void HideRows()
    {
        StopSlide(RowsSlideRoutine);
        if (!Paused)
            m_RowsShownUnpaused = false;
        RowsShown = false;
        StartSlide(RowsSlideRoutine);
    }

    // The marks stay hidden through GetReady, unlike the bar.
    public override void SetVisible(bool paused)
    {
        base.SetVisible(paused);
        if (!Built)
            return;
        if (paused)
        {
            HideRows();
            return;
        }
        if (Flow == null)
            return;
        GameState state = Flow.CurrentState;
        if (state == GameState.InAction || state == GameState.AttemptStart || state == GameState.AttemptOver)
        {
            if (m_RowsShownUnpaused)
                ShowRows();
            else
                HideRows();
        }
    }

    public IEnumerator RowsSlide()
    {
        return Slide(AttemptMarks.ToArray(), RowsShown, RowsHiddenY, RowsShownY);
    }
}
