// The shot put's turn: the sections the finger draws, the sector a put must fall in, and how the
// turn ends. The spin step is the discus's; the turn ends when the release window's arc is drawn
// or its progress reaches 1, and the outcome then says what follows. Main thread only.
using System;

namespace ShotputEvent
{
    public class ShotputSpin
    {
        // By phase Turn1 to ReleaseWindow.
        static readonly SpinSection[] s_Sections =
        {
            new SpinSection(0.3f, 0.415f, 270.0f, true, 1, SpinInputPhase.Turn2),
            new SpinSection(0.415f, 0.635f, 200.0f, false, 2, SpinInputPhase.Turn3),
            new SpinSection(0.635f, 0.8f, 200.0f, true, 3, SpinInputPhase.Turn4),
            new SpinSection(0.8f, 0.9f, 70.0f, true, 3, SpinInputPhase.ReleaseWindow),
            new SpinSection(0.9f, 1.0f, 360.0f, true, 3, SpinInputPhase.Completed),
        };

        // Where the waiting creep stops: the first section's start.
        public const float FirstSectionStart = 0.3f;
        const string kNoEnd = "Shot put: the turn ended with outcome ";

        readonly SpinStep m_Step = new SpinStep();

        // The section of a turning phase; false for WaitingForZone and Completed.
        public static bool TryGetSection(SpinInputPhase phase, out SpinSection section)
        {
            return SpinSection.TryGetSection(s_Sections, phase, out section);
        }

        // Degrees about the screen centre; the sector is 100 degrees wide about straight ahead.
        public static ThrowOutcome OutcomeForAngle(float angle)
        {
            return angle < 50.0f || angle > 310.0f ? ThrowOutcome.Valid : ThrowOutcome.OutOfSector;
        }

        // The state the turn ends in. Float sums can bring the window's progress to exactly 1
        // before its arc is drawn (a still finger at 0.0333333 s frames turns 359.99997 degrees):
        // the outcome is then still None, and the turn counts as not lifted, as it would a frame
        // later.
        public static PlayerStateEnum StateAfterSpin(ref ThrowOutcome outcome)
        {
            if (outcome == ThrowOutcome.None)
                outcome = ThrowOutcome.NotLifted;
            switch (outcome)
            {
            case ThrowOutcome.Lifted: return PlayerStateEnum.Release;
            case ThrowOutcome.EarlyLift: return PlayerStateEnum.Dropped;
            case ThrowOutcome.NotLifted: return PlayerStateEnum.NoRelease;
            }
            throw new InvalidOperationException(kNoEnd + outcome);
        }

        // At each attempt's start.
        public void Reset()
        {
            m_Step.Reset();
        }

        // One frame of the turn in the given phase: the new progress, the phase that follows
        // (unchanged unless a section's arc is drawn) and whether the turn is over.
        public float Frame(float progress, SpinInputPhase phase, float angle, float frameTime, SpinPerformanceModel model,
                           out SpinInputPhase next, out bool ended)
        {
            next = phase;
            ended = false;
            if (phase == SpinInputPhase.WaitingForZone)
                return SpinStep.Waiting(progress, frameTime, FirstSectionStart);
            SpinSection section;
            if (!TryGetSection(phase, out section))
                return progress;
            bool advanced;
            float result = m_Step.Advance(section, angle, frameTime, model.AccumulatorFor(section.Accumulator), out advanced);
            if (advanced)
                next = section.Next;
            ended = next == SpinInputPhase.Completed || result >= 1.0f;
            return result;
        }
    }
}
