// The unit a whole-unit pointer drag in a text field extends the selection by.

namespace OrvikEngine
{
    public enum GUIDragSnapUnit : byte
    {
        Words = 0,
        Paragraphs = 1,
    }
}
