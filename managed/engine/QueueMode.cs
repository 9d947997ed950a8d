// When a queued play starts: once the others have finished, or at once.
namespace OrvikEngine
{
    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2,
    }
}
