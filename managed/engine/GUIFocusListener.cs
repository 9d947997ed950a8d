// A per-control state object that wants to hear when its control gains or loses the keyboard
// focus implements this.

namespace OrvikEngine
{
    public interface GUIFocusListener
    {
        void FocusGained();
        void FocusLost();
    }
}
