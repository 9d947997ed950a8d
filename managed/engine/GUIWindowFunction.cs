// Draws the contents of an in-game window; called with the window's ID.

namespace OrvikEngine
{
    public delegate void GUIWindowFunction(int windowId);
}
