// Six multipliers the performance models apply; every discipline's athlete set-up resets them
// to 1. One instance for the whole run. Main thread only.
public class AthleteModifiers
{
    static readonly ProcessWide<AthleteModifiers> s_Instance =
        new ProcessWide<AthleteModifiers>(() => new AthleteModifiers());

    public static AthleteModifiers Instance
    {
        get { return s_Instance.Current; }
    }

    public float Factor1 { get; set; }
    // Read by the throwing models.
    public float Factor2 { get; set; }
    // Read by the jumping models.
    public float Factor3 { get; set; }
    // Read by the models that turn gestures into speed.
    public float Factor4 { get; set; }
    public float Factor5 { get; set; }
    public float Factor6 { get; set; }

    // The athlete is not used: every athlete has the same modifiers.
    public void Reset(int athlete)
    {
        Factor1 = 1.0f;
        Factor2 = 1.0f;
        Factor3 = 1.0f;
        Factor4 = 1.0f;
        Factor5 = 1.0f;
        Factor6 = 1.0f;
    }

    internal static void ResetForTests()
    {
        s_Instance.Current = null;
    }
}
