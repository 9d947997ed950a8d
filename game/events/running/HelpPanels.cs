// Which help pictures a running overlay shows for a help panel, and where (1024 x 768 layout
// units). With the help setting off only panel 1 remains; the device waiting for its turn in a
// game over two devices never shows it.
using OrvikEngine;

public static class HelpPanels
{
    // Picture 0 leaves the element hidden; pictures count from 1.
    public struct Placement
    {
        public int Picture;
        public Rect Rect;

        public Placement(int picture, Rect rect)
        {
            Picture = picture;
            Rect = rect;
        }

        public bool Shown { get { return Picture != 0; } }
    }

    public static readonly Placement Hidden = new Placement(0, new Rect(0f, 0f, 0f, 0f));

    // size gives a picture's own width and height; only panel 4 asks for it.
    public static void Choose(int panel, bool helpOn, bool waitingForTurn, System.Func<int, Vector2> size,
                              out Placement first, out Placement second)
    {
        first = Hidden;
        second = Hidden;
        if (!helpOn && panel != 1)
            return;
        switch (panel)
        {
        case 1:
            if (!waitingForTurn)
                first = new Placement(1, UILayout.Entry12);
            break;
        case 2:
            first = new Placement(2, UILayout.Entry13);
            second = new Placement(4, UILayout.Entry16);
            break;
        case 3:
            first = new Placement(3, UILayout.Entry14);
            second = new Placement(5, UILayout.Entry17);
            break;
        case 4:
            Vector2 six = size(6);
            Vector2 seven = size(7);
            first = new Placement(6, new Rect(512f - six.x * 0.5f, 384f - six.y * 0.5f, six.x, six.y));
            second = new Placement(7, new Rect(512f - seven.x * 0.5f, 668f - seven.y, seven.x, seven.y));
            break;
        }
    }
}
