// A set of GUI styles, a font and text-editing settings that controls draw with when the script
// gives no style. A skin is a script object: its fields come from a file (the built-in skin of
// the engine's resources) or from script code. Styles are also found by name, without regard to
// case, in a table built on first use and rebuilt by every field assignment; names the skin does
// not know give a red fallback style. Main thread.
using System;
using System.Collections;

namespace OrvikEngine
{
    [SerializePrivateVariables]
    public class GUISkin : ScriptableObject, IEnumerable
    {
        Font m_Font;
        GUIStyle m_Box;
        GUIStyle m_Button;
        GUIStyle m_Toggle;
        GUIStyle m_Label;
        GUIStyle m_TextField;
        GUIStyle m_TextArea;
        GUIStyle m_Window;
        GUIStyle m_HorizontalSlider;
        GUIStyle m_HorizontalSliderThumb;
        GUIStyle m_VerticalSlider;
        GUIStyle m_VerticalSliderThumb;
        GUIStyle m_HorizontalScrollbar;
        GUIStyle m_HorizontalScrollbarThumb;
        GUIStyle m_HorizontalScrollbarLeftButton;
        GUIStyle m_HorizontalScrollbarRightButton;
        GUIStyle m_VerticalScrollbar;
        GUIStyle m_VerticalScrollbarThumb;
        GUIStyle m_VerticalScrollbarUpButton;
        GUIStyle m_VerticalScrollbarDownButton;
        GUIStyle m_ScrollView;
        GUIStyle[] m_CustomStyles;
        GUISettings m_Settings = new GUISettings();
        [NonSerialized] Hashtable m_Styles; // name to style; null until built

        // The names of the built-in styles; controls add fixed suffixes to a style's name to find
        // its parts (a scrollbar's thumb and buttons, a toolbar's ends).
        internal const string kKeyBox = "box";
        internal const string kKeyButton = "button";
        internal const string kKeyToggle = "toggle";
        internal const string kKeyLabel = "label";
        internal const string kKeyTextField = "textfield";
        internal const string kKeyTextArea = "textarea";
        internal const string kKeyWindow = "window";
        internal const string kKeyHorizontalSlider = "horizontalslider";
        internal const string kKeyHorizontalSliderThumb = "horizontalsliderthumb";
        internal const string kKeyVerticalSlider = "verticalslider";
        internal const string kKeyVerticalSliderThumb = "verticalsliderthumb";
        internal const string kKeyHorizontalScrollbar = "horizontalscrollbar";
        internal const string kKeyHorizontalScrollbarThumb = "horizontalscrollbarthumb";
        internal const string kKeyHorizontalScrollbarLeftButton = "horizontalscrollbarleftbutton";
        internal const string kKeyHorizontalScrollbarRightButton = "horizontalscrollbarrightbutton";
        internal const string kKeyVerticalScrollbar = "verticalscrollbar";
        internal const string kKeyVerticalScrollbarThumb = "verticalscrollbarthumb";
        internal const string kKeyVerticalScrollbarUpButton = "verticalscrollbarupbutton";
        internal const string kKeyVerticalScrollbarDownButton = "verticalscrollbardownbutton";
        internal const string kKeyScrollView = "scrollview";

        static GUISkin s_Current;
        static readonly GUIStyle s_FallbackStyle = MakeFallbackStyle();

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        public static GUISkin current { get { return s_Current; } }

        public static GUIStyle fallbackStyle { get { return s_FallbackStyle; } }

        public Font skinFont
        {
            get { return m_Font; }
            set
            {
                if ((object)s_Current == (object)this)
                    GUIStyle.SetDefaultFont(value);
                m_Font = value;
                BuildStyleTable();
            }
        }

        public GUIStyle boxStyle { get { return m_Box; } set { m_Box = value; BuildStyleTable(); } }
        public GUIStyle buttonStyle { get { return m_Button; } set { m_Button = value; BuildStyleTable(); } }
        public GUIStyle toggleStyle { get { return m_Toggle; } set { m_Toggle = value; BuildStyleTable(); } }
        public GUIStyle labelStyle { get { return m_Label; } set { m_Label = value; BuildStyleTable(); } }
        public GUIStyle textFieldStyle { get { return m_TextField; } set { m_TextField = value; BuildStyleTable(); } }
        public GUIStyle textAreaStyle { get { return m_TextArea; } set { m_TextArea = value; BuildStyleTable(); } }
        public GUIStyle windowStyle { get { return m_Window; } set { m_Window = value; BuildStyleTable(); } }
        public GUIStyle horizontalSliderStyle { get { return m_HorizontalSlider; } set { m_HorizontalSlider = value; BuildStyleTable(); } }
        public GUIStyle horizontalSliderThumbStyle { get { return m_HorizontalSliderThumb; } set { m_HorizontalSliderThumb = value; BuildStyleTable(); } }
        public GUIStyle verticalSliderStyle { get { return m_VerticalSlider; } set { m_VerticalSlider = value; BuildStyleTable(); } }
        public GUIStyle verticalSliderThumbStyle { get { return m_VerticalSliderThumb; } set { m_VerticalSliderThumb = value; BuildStyleTable(); } }
        public GUIStyle horizontalScrollbarStyle { get { return m_HorizontalScrollbar; } set { m_HorizontalScrollbar = value; BuildStyleTable(); } }
        public GUIStyle horizontalScrollbarThumbStyle { get { return m_HorizontalScrollbarThumb; } set { m_HorizontalScrollbarThumb = value; BuildStyleTable(); } }
        public GUIStyle horizontalScrollbarLeftStyle { get { return m_HorizontalScrollbarLeftButton; } set { m_HorizontalScrollbarLeftButton = value; BuildStyleTable(); } }
        public GUIStyle horizontalScrollbarRightStyle { get { return m_HorizontalScrollbarRightButton; } set { m_HorizontalScrollbarRightButton = value; BuildStyleTable(); } }
        public GUIStyle verticalScrollbarStyle { get { return m_VerticalScrollbar; } set { m_VerticalScrollbar = value; BuildStyleTable(); } }
        public GUIStyle verticalScrollbarThumbStyle { get { return m_VerticalScrollbarThumb; } set { m_VerticalScrollbarThumb = value; BuildStyleTable(); } }
        public GUIStyle verticalScrollbarUpStyle { get { return m_VerticalScrollbarUpButton; } set { m_VerticalScrollbarUpButton = value; BuildStyleTable(); } }
        public GUIStyle verticalScrollbarDownStyle { get { return m_VerticalScrollbarDownButton; } set { m_VerticalScrollbarDownButton = value; BuildStyleTable(); } }
        public GUIStyle scrollViewStyle { get { return m_ScrollView; } set { m_ScrollView = value; BuildStyleTable(); } }

        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; BuildStyleTable(); } }

        public GUISettings settings { get { return m_Settings; } }

        // The style of that name; otherwise a warning and the fallback style.
        public GUIStyle GetStyle(string name)
        {
            GUIStyle style = FindStyle(name);
            if (style != null)
                return style;
            Event e = Event.currentEvent;
            Debug.ReportWarning("Unable to find style '" + name + "' in skin '" + (this != null ? this.name : "(destroyed)") +
                                "' " + (e != null ? e.kind.ToString() : "outside a GUI pass"));
            return s_FallbackStyle;
        }

        // The style of that name, or null.
        public GUIStyle FindStyle(string name)
        {
            if (this == null)
            {
                Debug.ReportError("The GUI skin has been destroyed: its styles cannot be looked up");
                return null;
            }
            if (m_Styles == null)
                BuildStyleTable();
            return name != null ? (GUIStyle)m_Styles[name] : null;
        }

        public void MakeCurrent()
        {
            s_Current = this;
            GUIStyle.SetDefaultFont(m_Font);
        }

        public void RebuildStyleTable()
        {
            m_Styles = null;
            BuildStyleTable();
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleTable();
            return m_Styles.Values.GetEnumerator();
        }

        void BuildStyleTable()
        {
            if (m_Box == null)
                m_Box = new GUIStyle();
            if (m_Button == null)
                m_Button = new GUIStyle();
            if (m_Toggle == null)
                m_Toggle = new GUIStyle();
            if (m_Label == null)
                m_Label = new GUIStyle();
            if (m_Window == null)
                m_Window = new GUIStyle();
            if (m_TextField == null)
                m_TextField = new GUIStyle();
            if (m_TextArea == null)
                m_TextArea = new GUIStyle();
            if (m_HorizontalSlider == null)
                m_HorizontalSlider = new GUIStyle();
            if (m_HorizontalSliderThumb == null)
                m_HorizontalSliderThumb = new GUIStyle();
            if (m_VerticalSlider == null)
                m_VerticalSlider = new GUIStyle();
            if (m_VerticalSliderThumb == null)
                m_VerticalSliderThumb = new GUIStyle();
            if (m_HorizontalScrollbar == null)
                m_HorizontalScrollbar = new GUIStyle();
            if (m_HorizontalScrollbarThumb == null)
                m_HorizontalScrollbarThumb = new GUIStyle();
            if (m_HorizontalScrollbarLeftButton == null)
                m_HorizontalScrollbarLeftButton = new GUIStyle();
            if (m_HorizontalScrollbarRightButton == null)
                m_HorizontalScrollbarRightButton = new GUIStyle();
            if (m_VerticalScrollbar == null)
                m_VerticalScrollbar = new GUIStyle();
            if (m_VerticalScrollbarThumb == null)
                m_VerticalScrollbarThumb = new GUIStyle();
            if (m_VerticalScrollbarUpButton == null)
                m_VerticalScrollbarUpButton = new GUIStyle();
            if (m_VerticalScrollbarDownButton == null)
                m_VerticalScrollbarDownButton = new GUIStyle();
            if (m_ScrollView == null)
                m_ScrollView = new GUIStyle();
            m_Styles = new Hashtable(StringComparer.OrdinalIgnoreCase);
            Enter(kKeyBox, m_Box);
            Enter(kKeyButton, m_Button);
            Enter(kKeyToggle, m_Toggle);
            Enter(kKeyLabel, m_Label);
            Enter(kKeyWindow, m_Window);
            Enter(kKeyTextField, m_TextField);
            Enter(kKeyTextArea, m_TextArea);
            Enter(kKeyHorizontalSlider, m_HorizontalSlider);
            Enter(kKeyHorizontalSliderThumb, m_HorizontalSliderThumb);
            Enter(kKeyVerticalSlider, m_VerticalSlider);
            Enter(kKeyVerticalSliderThumb, m_VerticalSliderThumb);
            Enter(kKeyHorizontalScrollbar, m_HorizontalScrollbar);
            Enter(kKeyHorizontalScrollbarThumb, m_HorizontalScrollbarThumb);
            Enter(kKeyHorizontalScrollbarLeftButton, m_HorizontalScrollbarLeftButton);
            Enter(kKeyHorizontalScrollbarRightButton, m_HorizontalScrollbarRightButton);
            Enter(kKeyVerticalScrollbar, m_VerticalScrollbar);
            Enter(kKeyVerticalScrollbarThumb, m_VerticalScrollbarThumb);
            Enter(kKeyVerticalScrollbarUpButton, m_VerticalScrollbarUpButton);
            Enter(kKeyVerticalScrollbarDownButton, m_VerticalScrollbarDownButton);
            Enter(kKeyScrollView, m_ScrollView);
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        m_Styles[style.styleName ?? ""] = style;
                }
            }
            s_FallbackStyle.growHeight = true;
            s_FallbackStyle.normalLook.textTint = new Color(1, 0, 0, 1);
        }

        void Enter(string key, GUIStyle style)
        {
            m_Styles[key] = style;
            style.styleName = key;
        }

        static GUIStyle MakeFallbackStyle()
        {
            GUIStyle style = new GUIStyle();
            style.growHeight = true;
            style.normalLook.textTint = new Color(1, 0, 0, 1);
            return style;
        }
    }
}
