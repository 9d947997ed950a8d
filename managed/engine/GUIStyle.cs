// How a GUI control looks. The engine draws and measures with a native record whose address is
// the first field; Internal_ApplyToCache copies the fields below into it by role.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr m_Ptr; // the native record
        internal string m_Name;
        internal GUIStyleState m_Normal, m_Hover, m_Active, m_Focused;
        internal GUIStyleState m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
        internal RectOffset m_Border, m_Padding, m_Margin, m_Overflow;
        internal Font m_Font;
        internal int m_ImagePosition;
        internal int m_Alignment;
        internal bool m_WordWrap;
        internal int m_TextClipping;
        internal Vector2 m_ContentOffset;
        internal Vector2 m_ClipOffset;
        internal float m_FixedWidth;
        internal float m_FixedHeight;
        internal int m_FontSize;
        internal int m_FontStyle;
        internal bool m_StretchWidth;
        internal bool m_StretchHeight;

        [StructLayout(LayoutKind.Sequential)]
        internal struct Internal_DrawArguments
        {
            public string text;
            public Texture image;
            public IntPtr target;
            public Rect position;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct Internal_DrawWithTextSelectionArguments
        {
            public IntPtr target;
            public string text;
            public Texture image;
            public Rect position;
            public int firstPos;
            public int lastPos;
            public Color cursorColor;
            public Color selectionColor;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Internal_ApplyToCache();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDefaultFont(Font font);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Draw(ref Internal_DrawArguments arguments, bool isHover, bool isActive,
                                                  bool on, bool hasKeyboardFocus);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_DrawWithTextSelection(ref Internal_DrawWithTextSelectionArguments arguments,
                                                                   bool isHover, bool isActive, bool on,
                                                                   bool hasKeyboardFocus, bool drawSelectionAsComposition);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, string text,
                                                                      Texture image, int pos, ref Color cursorColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position,
                                                                                  string text, Texture image,
                                                                                  int cursorStringIndex, out Vector2 result);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position,
                                                                               string text, Texture image,
                                                                               ref Vector2 cursorPixelPosition);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_CalcSize(IntPtr target, string text, Texture image, out Vector2 result);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_CalcHeight(IntPtr target, string text, Texture image, float width);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_CalcMinMaxWidth(IntPtr target, string text, Texture image,
                                                             out float minWidth, out float maxWidth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetLineHeight(IntPtr target);

        // Seconds since start-up at which the text cursor last restarted flashing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashOffset();
    }
}
