// The discus's turn: the sections the finger draws, and the sector a release must fall in.
namespace DiscusEvent
{
    public static class DiscusSpin
    {
        // By phase Turn1 to ReleaseWindow. The progress jumps between the sections, and the
        // release window's own animation runs from 0 to 1.
        static readonly SpinSection[] s_Sections =
        {
            new SpinSection(0.13f, 0.27f, 270.0f, true, 1, SpinInputPhase.Turn2),
            new SpinSection(0.33f, 0.48f, 360.0f, false, 2, SpinInputPhase.Turn3),
            new SpinSection(0.51f, 0.97f, 900.0f, true, 3, SpinInputPhase.Turn4),
            new SpinSection(0.97f, 0.9945f, 180.0f, true, 3, SpinInputPhase.ReleaseWindow),
            new SpinSection(0.0f, 1.0f, 270.0f, true, 3, SpinInputPhase.Completed),
        };

        // Where the waiting creep stops: the first section's start.
        public const float FirstSectionStart = 0.13f;

        // The section of a turning phase; false for WaitingForZone and Completed.
        public static bool TryGetSection(SpinInputPhase phase, out SpinSection section)
        {
            return SpinSection.TryGetSection(s_Sections, phase, out section);
        }

        // Degrees about the screen centre; the sector is 50 degrees wide about straight ahead.
        public static ThrowOutcome OutcomeForAngle(float angle)
        {
            return angle < 25.0f || angle > 335.0f ? ThrowOutcome.Valid : ThrowOutcome.OutOfSector;
        }
    }
}
