// The touch HUD as the flow sees it. Main thread only.
using System;

public interface IEventHud
{
    // Raised once, when the HUD has built its widgets.
    event Action HudReady;
}
