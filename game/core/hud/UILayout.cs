// Screen rectangles and placement rules of the in-game pages, in units of the 1024 x 768
// reference screen (y downwards). Read-only after the type's start.
using OrvikEngine;

public static class UILayout
{
    public const float ReferenceWidth = 1024.0f;
    public const float ReferenceHeight = 768.0f;

    // The table of fixed places, numbered as the pages use them. The player's caption (1) shares
    // the top bar's row with the unit or banner (2), so that its text reads whole on screen.
    public static readonly Rect Entry1 = new Rect(914, 18, 50, 30);
    public static readonly Rect Entry2 = new Rect(497, 18, 20, 30);
    public static readonly Rect Entry3 = new Rect(929, 75, 50, 15);
    public static readonly Rect Entry4 = new Rect(864, 75, 50, 15);
    // The panel's top, width and height (PanelRect uses the same numbers).
    public static readonly float Entry5 = 144.0f;
    public static readonly float Entry6 = 381.27f;
    public static readonly float Entry7 = 381.6f;
    public static readonly Rect Entry8 = new Rect(120, 0, 100, 50);
    public static readonly Rect Entry9 = new Rect(140, 310, 120, 30);
    public static readonly Rect Entry10 = new Rect(120, 0, 100, 50);
    public static readonly Rect Entry11 = new Rect(140, 310, 120, 30);
    public static readonly Rect Entry12 = new Rect(668, 100, 258, 137);
    public static readonly Rect Entry13 = new Rect(CentreX(526), 200, 526, 107);
    public static readonly Rect Entry14 = new Rect(800, 100, 107, 517);
    public static readonly Rect Entry15 = new Rect(CentreX(328), 668 - 68, 328, 68);
    public static readonly Rect Entry16 = new Rect(CentreX(442), 668 - 68, 442, 68);
    public static readonly Rect Entry17 = new Rect(CentreX(292), 668 - 107, 292, 107);

    public static Rect PanelRect(float x)
    {
        return new Rect(x, 144.0f, 381.27f, 381.6f);
    }

    // Rows are 60 units apart; the y values are whole numbers.
    public static Rect AttemptIconRect(int row)
    {
        return new Rect(25, 60 * row + 50, 32, 32);
    }

    public static Rect AttemptMarkRect(int row)
    {
        return new Rect(34, 60 * row + 59, 14, 14);
    }

    public static Rect AttemptValueRect(int row)
    {
        return new Rect(130, 60 * row + 42, 100, 30);
    }

    public static float RightAlignX(float width)
    {
        return 668.0f - width;
    }

    public static float RightAlignX2(float width)
    {
        return 718.0f - width;
    }

    public static float CentreX(float width)
    {
        return 512.0f - width * 0.5f;
    }

    public static float CentreY(float height)
    {
        return 384.0f - height * 0.5f;
    }
}
