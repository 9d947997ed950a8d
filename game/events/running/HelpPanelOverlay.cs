// The overlay of a discipline whose help goes by numbered panels (the races and the jumps): the
// panel's two pictures on the overlay's indicators, chosen by the discipline's layout. The panel is
// kept while its pictures are hidden (the help setting off, the game paused), so that they come
// back at the next refresh. Pictures count from 1 and are set with the scene. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class HelpPanelOverlay : InGameOverlay
{
    public Texture[] helpPictures = new Texture[0];
    public int helpPanel;

    // The two pictures of a panel and their places; the races' layout unless the discipline has
    // its own.
    protected virtual void Choose(int panel, bool helpOn, bool waitingForTurn, System.Func<int, Vector2> size,
                                  out HelpPanels.Placement first, out HelpPanels.Placement second)
    {
        HelpPanels.Choose(panel, helpOn, waitingForTurn, size, out first, out second);
    }

    public override void RestoreIndicators()
    {
        SetHelpPanel(helpPanel);
    }

    public void SetHelpPanel(int panel)
    {
        helpPanel = panel;
        bool waiting = GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn();
        HelpPanels.Placement first, second;
        Choose(panel, GameSettings.Instance.ShowInstructions, waiting, PictureSize, out first, out second);
        Show(IndicatorOne, first);
        Show(IndicatorTwo, second);
    }

    Vector2 PictureSize(int picture)
    {
        Texture texture = Picture(picture);
        return texture != null ? new Vector2(texture.width, texture.height) : new Vector2(0f, 0f);
    }

    Texture Picture(int picture)
    {
        return picture >= 1 && picture <= helpPictures.Length ? helpPictures[picture - 1] : null;
    }

    // No picture, or one the scene did not set, leaves the indicator hidden.
    protected internal virtual void Show(GUITexture element, HelpPanels.Placement placement)
    {
        ShowIndicator(element, placement.Shown ? Picture(placement.Picture) : null, placement.Rect);
    }
}
