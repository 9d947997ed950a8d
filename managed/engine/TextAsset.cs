// A text asset: its contents as a string or as raw bytes.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class TextAsset : Object
    {
        // The contents up to the first zero byte, as UTF-8.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A copy of every stored byte.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
