// A spin throw's touch HUD: the throws' HUD, whose bar and rows make way for the turn and come
// back with the badge once the implement is down. Each discipline's HUD hears its controller and
// passes the athlete's states on by number. Main thread only.
public abstract class SpinThrowHud : ThrowHud
{
    protected override int BadgeAtlasTop { get { return 549; } }

    protected void OnAthleteState(int state)
    {
        if (!Built)
            return;
        switch (state)
        {
        case ThrowStates.Spin:
            HideRows();
            HideBar();
            break;
        case ThrowStates.Landed:
            ShowBar();
            ShowRows();
            SetBadge(true);
            break;
        case ThrowStates.ValidThrow:
        case ThrowStates.Foul:
        case ThrowStates.Dropped:
        case ThrowStates.NoRelease:
            UpdateAttemptMarks();
            break;
        }
    }
}
