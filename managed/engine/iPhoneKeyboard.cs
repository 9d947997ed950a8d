// The on-screen keyboard. Each object opens the one keyboard of the process with its own options
// when it is made; a new object's keyboard closes the one shown. hideInput, the area, visible and
// the autorotation flags belong to the keyboard, not to an object. Keyboard types are the
// platform's kinds 0 to 7 (0 the default keyboard; 4, 5 and 6 the number and phone pads).
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class iPhoneKeyboard
    {
        // The native keyboard record, written by the engine: keep it the first field.
        internal IntPtr m_Ptr;

        public iPhoneKeyboard(string text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                              bool alert, string textPlaceholder)
        {
            iPhoneKeyboard_InternalConstructorHelperArguments arguments =
                new iPhoneKeyboard_InternalConstructorHelperArguments();
            arguments.text = text;
            arguments.textPlaceholder = textPlaceholder;
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            iPhoneKeyboard_InternalConstructorHelper(ref arguments);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void iPhoneKeyboard_InternalConstructorHelper(
            ref iPhoneKeyboard_InternalConstructorHelperArguments arguments);

        // Frees the native record; the keyboard stays as it is.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();

        ~iPhoneKeyboard()
        {
            Destroy();
        }

        public static iPhoneKeyboard Show(string text, int keyboardType, bool autocorrection, bool multiline,
                                          bool secure, bool alert, string textPlaceholder)
        {
            return new iPhoneKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static iPhoneKeyboard Show(string text, int keyboardType, bool autocorrection, bool multiline,
                                          bool secure, bool alert)
        {
            return Show(text, keyboardType, autocorrection, multiline, secure, alert, "");
        }

        public static iPhoneKeyboard Show(string text, int keyboardType, bool autocorrection, bool multiline,
                                          bool secure)
        {
            return Show(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        public static iPhoneKeyboard Show(string text, int keyboardType, bool autocorrection, bool multiline)
        {
            return Show(text, keyboardType, autocorrection, multiline, false, false, "");
        }

        public static iPhoneKeyboard Show(string text, int keyboardType, bool autocorrection)
        {
            return Show(text, keyboardType, autocorrection, false, false, false, "");
        }

        public static iPhoneKeyboard Show(string text, int keyboardType)
        {
            return Show(text, keyboardType, true, false, false, false, "");
        }

        public static iPhoneKeyboard Show(string text)
        {
            return Show(text, 0, true, false, false, false, "");
        }

        // The input's text, else the last text given or taken; "" once the record is gone.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Open or opening; setting true opens the keyboard again with this object's options.
        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The player finished the input (Done or the return key), or the keyboard was closed.
        public extern bool done
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Hides the one-line input above the keyboard from the next opening on; number and phone
        // pads keep it.
        public static extern bool hideInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToPortrait
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToPortraitUpsideDown
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToLandscapeLeft
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToLandscapeRight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The shown keyboard's frame in screen points; all zero while hidden.
        public static Rect area
        {
            get { Rect value; INTERNAL_get_area(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_area(out Rect value);

        public static extern bool visible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
