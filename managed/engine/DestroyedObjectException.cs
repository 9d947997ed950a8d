// Raised when an engine object that was destroyed is used through a reference a script kept. Carries the engine's result code, like OrvikException.
using System;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    [Serializable]
    public class DestroyedObjectException : SystemException
    {
        public DestroyedObjectException() : base(OrvikException.kDefaultMessage)
        {
            HResult = OrvikException.kResultCode;
        }

        public DestroyedObjectException(string message) : base(message)
        {
            HResult = OrvikException.kResultCode;
        }

        public DestroyedObjectException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = OrvikException.kResultCode;
        }

        protected DestroyedObjectException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
            HResult = OrvikException.kResultCode;
        }
    }
}
