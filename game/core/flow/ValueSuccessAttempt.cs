// One attempt of a three-attempt event: the measured result and whether it counted.
// Main thread only.
namespace Common.InGame
{
    public class ValueSuccessAttempt
    {
        public ValueSuccessAttempt(float value, bool success)
        {
            Value = value;
            Success = success;
        }

        // Metres for the field events.
        public float Value { get; set; }
        // False for a foul.
        public bool Success { get; set; }
    }
}
