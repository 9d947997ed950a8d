// The on-screen keyboard.

namespace OrvikEngine
{
    public sealed class iPhoneKeyboard
    {
    }
}
