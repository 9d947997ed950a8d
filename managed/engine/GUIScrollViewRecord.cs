// One scroll view's state between passes: where it was last opened, which part of its content
// shows, and a scroll position the view itself changed (a reveal or the wheel) that replaces the
// caller's own at the next open.

namespace OrvikEngine
{
    public sealed class GUIScrollViewRecord
    {
        public Rect areaRect;
        // The content's visible part before scrolling. The bars' margins are added here whether or
        // not a bar shows, while the clip subtracts them.
        public Rect visibleRect;
        public Vector2 scrollPosition;
        public bool applyPending;

        // Scrolls just far enough that target (screen coordinates) shows; a target wider or taller
        // than the view ends up on its left or top edge. Takes effect at the next open.
        public void RevealRect(Rect target)
        {
            Rect shown = new Rect(visibleRect.X + scrollPosition.x, visibleRect.Y + scrollPosition.y,
                                  visibleRect.Width, visibleRect.Height);
            if (shown.X + shown.Width < target.X + target.Width)
                scrollPosition.x += (target.X + target.Width) - (shown.X + shown.Width);
            if (target.X < shown.X)
                scrollPosition.x -= shown.X - target.X;
            if (shown.Y + shown.Height < target.Y + target.Height)
                scrollPosition.y += (target.Y + target.Height) - (shown.Y + shown.Height);
            if (target.Y < shown.Y)
                scrollPosition.y -= shown.Y - target.Y;
            applyPending = true;
        }
    }
}
