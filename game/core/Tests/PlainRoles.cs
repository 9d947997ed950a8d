// The controller and the HUD of a plain flow's scene: the HUD becomes ready when the test says
// so; the athlete never changes its state.
using System;

namespace GameCoreTests
{
    public class PlainRoles : IDisciplineController<PlainRoles.AthleteState>, IEventHud
    {
        public enum AthleteState
        {
            Idle,
        }

        public event Action<AthleteState> PlayerStateChanged { add { } remove { } }
        public event Action HudReady;

        public void RaiseHudReady()
        {
            if (HudReady != null)
                HudReady();
        }
    }
}
