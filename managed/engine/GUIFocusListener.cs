// A per-control state object that wants to know when its control gains or loses keyboard focus.

namespace OrvikEngine
{
    public interface GUIFocusListener
    {
        void FocusGained();
        void FocusLost();
    }
}
