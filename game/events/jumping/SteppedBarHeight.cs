// The height of a jump bar, moved in fixed steps between two bounds. A move that would reach or
// pass a bound ends exactly on it, so the last step may be a fraction of a step. A discipline
// gives its step and bounds. Main thread only.
using System;

public class SteppedBarHeight
{
    public readonly float Step;
    public readonly float Lowest;
    public readonly float Highest;
    // The height a new event starts from.
    public readonly float Start;

    public SteppedBarHeight(float step, float lowest, float highest, float start)
    {
        Step = step;
        Lowest = lowest;
        Highest = highest;
        Start = start;
        Metres = start;
    }

    // Stored as given; the moves keep it within the bounds.
    public float Metres { get; set; }

    // Moves the height and returns the steps moved, negative downwards, as the bar's mount has
    // to move with it.
    public float Move(bool up, int steps)
    {
        float distance = Step * steps;
        float moved;
        if (up)
            moved = Metres + distance >= Highest ? (Highest - Metres) / Step : steps;
        else
            moved = Metres - distance <= Lowest ? -((Metres - Lowest) / Step) : -steps;
        Metres += Step * moved;
        return moved;
    }

    // The whole steps from here to the target, rounded half to even; outside the bounds the move
    // ends on the nearer one. Returns the steps moved.
    public float MoveTo(float target)
    {
        float difference = Metres - target;
        if (difference > 0.0f)
            return Move(false, (int)Math.Round(difference / Step, MidpointRounding.ToEven));
        if (difference < 0.0f)
            return Move(true, (int)Math.Round(-difference / Step, MidpointRounding.ToEven));
        return 0.0f;
    }
}
