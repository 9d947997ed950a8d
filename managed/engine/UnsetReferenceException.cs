// Raised when a script uses a reference field that was never assigned. Carries the engine's result code, like OrvikException.
using System;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    [Serializable]
    public class UnsetReferenceException : SystemException
    {
        public UnsetReferenceException() : base(OrvikException.kDefaultMessage)
        {
            HResult = OrvikException.kResultCode;
        }

        public UnsetReferenceException(string message) : base(message)
        {
            HResult = OrvikException.kResultCode;
        }

        public UnsetReferenceException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = OrvikException.kResultCode;
        }

        protected UnsetReferenceException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
            HResult = OrvikException.kResultCode;
        }
    }
}
