// The engine's own exception: raised by the engine's bindings and by managed API code for engine
// errors. Its result code sets it apart from the class library's system exceptions.
using System;
using System.Runtime.Serialization;

namespace OrvikEngine
{
    [Serializable]
    public class OrvikException : SystemException
    {
        // E_POINTER: the result code every engine exception carries.
        internal const int kResultCode = unchecked((int)0x80004003);
        internal const string kDefaultMessage = "An error occurred in the Orvik engine.";

        public OrvikException() : base(kDefaultMessage)
        {
            HResult = kResultCode;
        }

        public OrvikException(string message) : base(message)
        {
            HResult = kResultCode;
        }

        public OrvikException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kResultCode;
        }

        protected OrvikException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
            HResult = kResultCode;
        }
    }
}
