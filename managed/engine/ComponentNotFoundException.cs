// Raised when a script asks a game object for a component it does not have. Carries the engine's result code, like OrvikException.
using System;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    [Serializable]
    public class ComponentNotFoundException : SystemException
    {
        public ComponentNotFoundException() : base(OrvikException.kDefaultMessage)
        {
            HResult = OrvikException.kResultCode;
        }

        public ComponentNotFoundException(string message) : base(message)
        {
            HResult = OrvikException.kResultCode;
        }

        public ComponentNotFoundException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = OrvikException.kResultCode;
        }

        protected ComponentNotFoundException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
            HResult = OrvikException.kResultCode;
        }
    }
}
