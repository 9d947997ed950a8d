// Thrown to leave a script's GUI code at once; the pass then closes cleanly.
using System;

namespace OrvikEngine
{
    public sealed class GUIExitException : Exception
    {
        public GUIExitException()
        {
        }
    }
}
