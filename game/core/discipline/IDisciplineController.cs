// A discipline's controller as the discipline template sees it, over the discipline's athlete
// states. Main thread only.
using System;

public interface IDisciplineController<TState> where TState : struct
{
    // The local athlete's state changed.
    event Action<TState> PlayerStateChanged;
}
