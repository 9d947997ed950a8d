// The athlete states every spin-throw discipline numbers alike, for the components the disciplines
// share; each discipline's own enumeration has these values.
public static class ThrowStates
{
    public const int Idle = 0;
    public const int Ready = 1;
    public const int Spin = 2;
    public const int Release = 3;
    public const int Flight = 4;
    public const int Landed = 5;
    public const int ValidThrow = 6;
    public const int Foul = 7;
    public const int Dropped = 8;
    public const int NoRelease = 9;
    public const int AttemptDone = 10;
}
