// Progress of the tab search of the current key press.

namespace OrvikEngine
{
    internal enum TabSearchState
    {
        Idle = 0,
        SeekingCurrent = 1,
        CurrentFound = 2,
        NextFound = 3,
    }
}
