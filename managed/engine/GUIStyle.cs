// How a GUI control looks: a background and text colour per interaction state, edge insets, font
// and text placement. Each style owns a native record (its address is the first field) that the
// engine draws and measures with; every change is copied into it by Apply, so drawing and
// measuring work on native data only. Main thread, except the finalizer's release of the record.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [Serializable]
    [SerializePrivateVariables]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        [NonSerialized] internal IntPtr m_Ptr; // the native record
        string m_Name;
        // The eight appearances, in the native record's slot order.
        GUIStyleAppearance m_Normal, m_Hover, m_Active, m_Focused;
        GUIStyleAppearance m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
        GUIEdgeInsets m_Border, m_Padding, m_Margin, m_Overflow;
        Font m_Font;
        GUIImagePlacement m_ImagePosition;
        TextAnchor m_Alignment;
        bool m_WordWrap;
        GUITextClipMode m_TextClipping;
        Vector2 m_ContentOffset;
        Vector2 m_ClipOffset;
        float m_FixedWidth; // 0: not fixed
        float m_FixedHeight;
        int m_FontSize; // 0: the font's own
        FontStyle m_FontStyle;
        // Read by the automatic layout only; the native record has no copy.
        bool m_StretchWidth;
        bool m_StretchHeight;

        static bool s_ShowKeyboardFocus = true;
        static readonly GUIStyle s_EmptyStyle = new GUIStyle();

        public GUIStyle()
        {
            MakeParts();
            Init();
            Adopt();
            Apply();
        }

        // A deep copy: the other style's appearances and insets are copied by value.
        public GUIStyle(GUIStyle other)
        {
            MakeParts();
            Init();
            GUIStyleAppearance[] mine = Appearances(), theirs = other.Appearances();
            for (int i = 0; i < mine.Length; ++i)
                mine[i].CopyFrom(theirs[i]);
            m_Border.CopyFrom(other.m_Border);
            m_Padding.CopyFrom(other.m_Padding);
            m_Overflow.CopyFrom(other.m_Overflow);
            m_Margin.CopyFrom(other.m_Margin);
            m_Font = other.m_Font;
            m_ImagePosition = other.m_ImagePosition;
            m_Alignment = other.m_Alignment;
            m_WordWrap = other.m_WordWrap;
            m_TextClipping = other.m_TextClipping;
            m_ContentOffset = other.m_ContentOffset;
            m_ClipOffset = other.m_ClipOffset;
            m_FixedWidth = other.m_FixedWidth;
            m_FixedHeight = other.m_FixedHeight;
            m_FontSize = other.m_FontSize;
            m_FontStyle = other.m_FontStyle;
            m_StretchWidth = other.m_StretchWidth;
            m_StretchHeight = other.m_StretchHeight;
            m_Name = other.m_Name;
            // Owners last, so that the copies above do not apply one by one.
            Adopt();
            Apply();
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        void MakeParts()
        {
            m_Name = "";
            m_Normal = new GUIStyleAppearance();
            m_Hover = new GUIStyleAppearance();
            m_Active = new GUIStyleAppearance();
            m_Focused = new GUIStyleAppearance();
            m_OnNormal = new GUIStyleAppearance();
            m_OnHover = new GUIStyleAppearance();
            m_OnActive = new GUIStyleAppearance();
            m_OnFocused = new GUIStyleAppearance();
            m_Border = new GUIEdgeInsets();
            m_Padding = new GUIEdgeInsets();
            m_Margin = new GUIEdgeInsets();
            m_Overflow = new GUIEdgeInsets();
            m_TextClipping = GUITextClipMode.ClipText;
            m_ContentOffset = new Vector2(0, 0);
            m_ClipOffset = new Vector2(0, 0);
            m_StretchWidth = true;
        }

        GUIStyleAppearance[] Appearances()
        {
            return new GUIStyleAppearance[] { m_Normal, m_Hover, m_Active, m_Focused,
                                              m_OnNormal, m_OnHover, m_OnActive, m_OnFocused };
        }

        void Adopt()
        {
            foreach (GUIStyleAppearance appearance in Appearances())
                appearance.m_Owner = this;
            m_Border.m_Owner = this;
            m_Padding.m_Owner = this;
            m_Margin.m_Owner = this;
            m_Overflow.m_Owner = this;
        }

        // Copies the appearances, insets, font and text settings into the native record. The
        // engine also calls it after reading a style's fields from a file.
        public void Apply()
        {
            Internal_ApplyToCache();
        }

        public string styleName { get { return m_Name; } set { m_Name = value; } }

        public GUIStyleAppearance normalLook { get { return m_Normal; } set { m_Normal.CopyFrom(value); } }
        public GUIStyleAppearance hoverLook { get { return m_Hover; } set { m_Hover.CopyFrom(value); } }
        public GUIStyleAppearance activeLook { get { return m_Active; } set { m_Active.CopyFrom(value); } }
        public GUIStyleAppearance focusedLook { get { return m_Focused; } set { m_Focused.CopyFrom(value); } }
        public GUIStyleAppearance onNormalLook { get { return m_OnNormal; } set { m_OnNormal.CopyFrom(value); } }
        public GUIStyleAppearance onHoverLook { get { return m_OnHover; } set { m_OnHover.CopyFrom(value); } }
        public GUIStyleAppearance onActiveLook { get { return m_OnActive; } set { m_OnActive.CopyFrom(value); } }
        public GUIStyleAppearance onFocusedLook { get { return m_OnFocused; } set { m_OnFocused.CopyFrom(value); } }

        public GUIEdgeInsets borderInsets { get { return m_Border; } set { m_Border.CopyFrom(value); } }
        public GUIEdgeInsets paddingInsets { get { return m_Padding; } set { m_Padding.CopyFrom(value); } }
        public GUIEdgeInsets marginInsets { get { return m_Margin; } set { m_Margin.CopyFrom(value); } }
        public GUIEdgeInsets overflowInsets { get { return m_Overflow; } set { m_Overflow.CopyFrom(value); } }

        public Font styleFont { get { return m_Font; } set { m_Font = value; Apply(); } }
        public GUIImagePlacement imagePlacement { get { return m_ImagePosition; } set { m_ImagePosition = value; Apply(); } }
        public TextAnchor textAnchor { get { return m_Alignment; } set { m_Alignment = value; Apply(); } }
        public bool wrapWords { get { return m_WordWrap; } set { m_WordWrap = value; Apply(); } }
        public GUITextClipMode clipMode { get { return m_TextClipping; } set { m_TextClipping = value; Apply(); } }
        public Vector2 contentShift { get { return m_ContentOffset; } set { m_ContentOffset = value; Apply(); } }
        public Vector2 textScroll { get { return m_ClipOffset; } set { m_ClipOffset = value; Apply(); } }
        public Vector2 textScrollAlias { get { return m_ClipOffset; } set { m_ClipOffset = value; Apply(); } }
        public float forcedWidth { get { return m_FixedWidth; } set { m_FixedWidth = value; Apply(); } }
        public float forcedHeight { get { return m_FixedHeight; } set { m_FixedHeight = value; Apply(); } }
        public int fontPixelSize { get { return m_FontSize; } set { m_FontSize = value; Apply(); } }
        public FontStyle fontFace { get { return m_FontStyle; } set { m_FontStyle = value; Apply(); } }
        public bool growWidth { get { return m_StretchWidth; } set { m_StretchWidth = value; Apply(); } }
        public bool growHeight { get { return m_StretchHeight; } set { m_StretchHeight = value; Apply(); } }

        public float lineHeight { get { return Mathf.Round(Internal_GetLineHeight(m_Ptr)); } }

        // A control with no style draws with this one.
        public static GUIStyle emptyStyle { get { return s_EmptyStyle; } }

        public static bool showKeyboardFocus { get { return s_ShowKeyboardFocus; } set { s_ShowKeyboardFocus = value; } }

        public void Draw(Rect position, bool hover, bool active, bool on, bool keyboardFocus)
        {
            DrawRaw(position, null, null, hover, active, on, keyboardFocus);
        }

        public void Draw(Rect position, string text, bool hover, bool active, bool on, bool keyboardFocus)
        {
            DrawRaw(position, text, null, hover, active, on, keyboardFocus);
        }

        public void Draw(Rect position, Texture image, bool hover, bool active, bool on, bool keyboardFocus)
        {
            DrawRaw(position, null, image, hover, active, on, keyboardFocus);
        }

        public void Draw(Rect position, GUIControlContent content, bool hover, bool active, bool on, bool keyboardFocus)
        {
            DrawRaw(position, content.text, content.image, hover, active, on, keyboardFocus);
        }

        public void Draw(Rect position, GUIControlContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        // Hover, active and keyboard focus follow from the pointer, the captured control and the
        // focused control.
        public void Draw(Rect position, GUIControlContent content, int controlID, bool on)
        {
            bool inside = PointerInside(position);
            bool reachable = inside && GUIClip.get_enabled();
            int captured = GUIUtility.capturedControl;
            bool hover = reachable && (controlID == captured || captured == 0);
            if (reachable)
                GUIUtility.SetMouseUsed(true);
            bool active = controlID == captured && GUI.GetEnabled() && inside;
            bool keyboardFocus = controlID == GUIUtility.keyboardFocusControl && GUI.GetEnabled() && s_ShowKeyboardFocus;
            DrawRaw(position, content.text, content.image, hover, active, on, keyboardFocus);
        }

        // The text cursor, in repaints only; see CursorColor for its flashing.
        public void DrawCursor(Rect position, GUIControlContent content, int controlID, int stringIndex)
        {
            Event e = Event.currentEvent;
            if (e == null || e.kind != EventType.Paint)
                return;
            Apply();
            Color cursorColor = CursorColor();
            INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, content.text, content.image, stringIndex, ref cursorColor);
        }

        public void DrawWithTextSelection(Rect position, GUIControlContent content, int controlID, int firstIndex,
                                          int lastIndex)
        {
            DrawWithTextSelection(position, content, controlID, firstIndex, lastIndex, false);
        }

        public void DrawWithTextSelection(Rect position, GUIControlContent content, int controlID, int firstIndex,
                                          int lastIndex, bool drawAsComposition)
        {
            GUISkin skin = GUISkin.current;
            Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
            arguments.target = m_Ptr;
            arguments.text = content.text;
            arguments.image = content.image;
            arguments.position = position;
            arguments.firstPos = firstIndex;
            arguments.lastPos = lastIndex;
            arguments.cursorColor = CursorColor();
            arguments.selectionColor = (object)skin != null ? skin.settings.selectionColor : new GUISettings().selectionColor;
            bool hover = PointerInside(position);
            bool active = controlID == GUIUtility.capturedControl;
            bool keyboardFocus = controlID == GUIUtility.keyboardFocusControl && s_ShowKeyboardFocus;
            Internal_DrawWithTextSelection(ref arguments, hover, active, false, keyboardFocus, drawAsComposition);
        }

        public Vector2 CursorPixelPosition(Rect position, GUIControlContent content, int stringIndex)
        {
            Apply();
            Vector2 result;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content.text, content.image, stringIndex,
                                                          out result);
            return result;
        }

        public int CursorStringIndex(Rect position, GUIControlContent content, Vector2 pixelPosition)
        {
            Apply();
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content.text, content.image,
                                                               ref pixelPosition);
        }

        // The content's own size, without padding.
        public Vector2 ContentSize(GUIControlContent content)
        {
            Vector2 result;
            Internal_CalcSize(m_Ptr, content.text, content.image, out result);
            return result;
        }

        // A content size framed by the padding, in whole pixels; a fixed size wins.
        public Vector2 FramedSize(Vector2 contentSize)
        {
            double width = m_FixedWidth != 0 ? m_FixedWidth
                                             : Math.Ceiling((double)contentSize.x + m_Padding.left + m_Padding.right);
            double height = m_FixedHeight != 0 ? m_FixedHeight
                                               : Math.Ceiling((double)contentSize.y + m_Padding.top + m_Padding.bottom);
            return new Vector2((float)width, (float)height);
        }

        public float ContentHeight(GUIControlContent content, float width)
        {
            return Internal_CalcHeight(m_Ptr, content.text, content.image, width);
        }

        public void ContentWidthRange(GUIControlContent content, out float minimum, out float maximum)
        {
            Internal_CalcMinMaxWidth(m_Ptr, content.text, content.image, out minimum, out maximum);
        }

        public bool HeightFollowsWidth
        {
            get { return m_FixedHeight == 0 && m_WordWrap && m_ImagePosition != GUIImagePlacement.ImageAlone; }
        }

        public override string ToString()
        {
            return string.Format("GUIStyle '{0}'", m_Name);
        }

        // The current skin's style of that name; without a usable skin an error and the fallback.
        public static GUIStyle FromName(string name)
        {
            GUISkin skin = GUISkin.current;
            if (skin == null)
            {
                Debug.ReportError("There is no GUI skin to look up the style '" + name +
                                  "' in: GUI styles can be found by name only during a GUI pass");
                return GUISkin.fallbackStyle;
            }
            return skin.GetStyle(name);
        }

        public static implicit operator GUIStyle(string name)
        {
            return FromName(name);
        }

        void DrawRaw(Rect position, string text, Texture image, bool hover, bool active, bool on, bool keyboardFocus)
        {
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.text = text;
            arguments.image = image;
            arguments.target = m_Ptr;
            arguments.position = position;
            Internal_Draw(ref arguments, hover, active, on, keyboardFocus);
        }

        static bool PointerInside(Rect position)
        {
            Event e = Event.currentEvent;
            if (e == null)
                return false;
            Vector2 p = e.pointerPosition;
            return p.x >= position.X && p.x < position.X + position.Width && p.y >= position.Y &&
                   p.y < position.Y + position.Height;
        }

        // The skin's cursor colour in the first half of each flash period, transparent in the
        // second; a period of 0 never flashes.
        static Color CursorColor()
        {
            GUISkin skin = GUISkin.current;
            GUISettings settings = (object)skin != null ? skin.settings : new GUISettings();
            float period = settings.cursorFlashSpeed;
            double elapsed = (double)Time.realtimeSinceStartup - Internal_GetCursorFlashOffset();
            if (period == 0 || (elapsed % period) / period < 0.5)
                return settings.cursorColor;
            return new Color(0, 0, 0, 0);
        }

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
