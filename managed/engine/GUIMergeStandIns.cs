// Temporary: the style, skin, matrix and focus members the windows and text fields call, until
// the branches that make them are merged. Deleted by that merge.
using System;
using System.Collections;

namespace OrvikEngine
{
    internal static class GUIMergeStandIns
    {
        internal static bool showKeyboardFocus = true;
        static GUIStyle s_FieldStyle, s_WindowStyle;
        static readonly GUIControlContent s_TempTextImage = new GUIControlContent();

        internal static Matrix4x4 GetMatrix()
        {
            Matrix4x4 matrix;
            GUIClip.GetMatrix(out matrix);
            return matrix;
        }

        internal static void SetMatrix(Matrix4x4 matrix)
        {
            Event e = Event.currentEvent;
            GUIClip.SetMatrix(e, e != null ? e.kind : EventType.Ignored, matrix);
        }

        internal static GUIStyle EmptyStyle { get { return GUIFlowStyle.Empty; } }

        internal static GUIStyle TextFieldStyle(GUISkin skin)
        {
            if (s_FieldStyle == null)
                s_FieldStyle = GUIFlowStyle.NewStyle();
            return s_FieldStyle;
        }

        internal static GUIStyle TextAreaStyle(GUISkin skin) { return TextFieldStyle(skin); }

        internal static GUIStyle WindowStyle(GUISkin skin)
        {
            if (s_WindowStyle == null)
                s_WindowStyle = GUIFlowStyle.NewStyle();
            return s_WindowStyle;
        }

        internal static GUIControlContent TempTextImage(string text, Texture image)
        {
            s_TempTextImage.text = text;
            s_TempTextImage.image = image;
            return s_TempTextImage;
        }

        internal static void Draw(GUIStyle style, Rect position, GUIControlContent content, bool hover, bool active,
                                  bool on, bool keyboardFocus)
        {
            GUITextStyleCalls.Apply(style);
            GUIStyle.Internal_DrawArguments arguments = new GUIStyle.Internal_DrawArguments();
            arguments.target = style.m_Ptr;
            arguments.text = content.text;
            arguments.image = content.image;
            arguments.position = position;
            GUIStyle.Internal_Draw(ref arguments, hover, active, on, keyboardFocus);
        }

        internal static void Draw(GUIStyle style, Rect position, GUIControlContent content, int controlId, bool on)
        {
            Event e = Event.currentEvent;
            bool hover = e != null && position.Contains(e.pointerPosition);
            Draw(style, position, content, hover, controlId == GUIUtility.capturedControl, on,
                 controlId == GUIUtility.keyboardFocusControl && showKeyboardFocus);
        }

        internal static void SetPointerConsumed(bool value) { GUIUtility.SetMouseUsed(value); }

        internal static string NameOfFocusedControl()
        {
            foreach (DictionaryEntry entry in IDList.namedControls)
            {
                NamedControlRecord record = entry.Value as NamedControlRecord;
                if (record != null && record.controlId == GUIUtility.keyboardFocusControl)
                    return (string)entry.Key;
            }
            return "";
        }

        internal static void FocusNamedControl(string name)
        {
            NamedControlRecord record = IDList.namedControls[name] as NamedControlRecord;
            if (record != null && record.controlId != GUIUtility.keyboardFocusControl)
                record.Restore();
        }
    }
}
