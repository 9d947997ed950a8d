// Raised by the preference setters when the store refuses a value; nothing was written then.
using System;

namespace OrvikEngine
{
    public sealed class PreferencesWriteException : Exception
    {
        public PreferencesWriteException(string message) : base(message)
        {
        }
    }
}
