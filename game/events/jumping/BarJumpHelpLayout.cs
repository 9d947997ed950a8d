// Where the help pictures of a jump over a bar go (1024 x 768 layout units), nine pictures in
// all: continue; the bar and its caption; then three pictures each with its caption. A discipline
// places the bar's picture (centred, at its own size) and the first caption. The device waiting
// for its turn shows none; with the help setting off only panel 1 remains. Read-only.
using OrvikEngine;

public struct BarJumpHelpLayout
{
    public float BarPictureY;
    public Rect FirstCaption;

    public BarJumpHelpLayout(float barPictureY, Rect firstCaption)
    {
        BarPictureY = barPictureY;
        FirstCaption = firstCaption;
    }

    // size gives a picture's own width and height.
    public void Choose(int panel, bool helpOn, bool waitingForTurn, System.Func<int, Vector2> size,
                       out HelpPanels.Placement first, out HelpPanels.Placement second)
    {
        first = HelpPanels.Hidden;
        second = HelpPanels.Hidden;
        if (waitingForTurn || (!helpOn && panel != 1))
            return;
        switch (panel)
        {
        case 1:
            first = new HelpPanels.Placement(1, UILayout.Entry12);
            break;
        case 2:
            first = Own(2, size, UILayout.CentreX(size(2).x), BarPictureY);
            second = Own(3, size, UILayout.CentreX(size(3).x), 668f - size(3).y);
            break;
        case 3:
            first = new HelpPanels.Placement(4, UILayout.Entry13);
            second = new HelpPanels.Placement(5, FirstCaption);
            break;
        case 4:
            first = new HelpPanels.Placement(6, UILayout.Entry14);
            second = new HelpPanels.Placement(7, UILayout.Entry17);
            break;
        case 5:
            first = Own(8, size, 400f, 100f);
            second = Own(9, size, UILayout.CentreX(size(9).x), 668f - size(9).y);
            break;
        }
    }

    static HelpPanels.Placement Own(int picture, System.Func<int, Vector2> size, float x, float y)
    {
        Vector2 own = size(picture);
        return new HelpPanels.Placement(picture, new Rect(x, y, own.x, own.y));
    }
}
