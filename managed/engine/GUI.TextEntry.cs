// The immediate-mode GUI's text fields. On this platform a field is edited through the on-screen
// keyboard: a press in the field takes the focus and opens the keyboard with the field's text,
// each paint copies the keyboard's text into the field, and the keyboard's finish raises the
// changed flag once. Scripts pass back the text returned last time.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
        const int kNoMaximum = -1;
        const char kDefaultMask = '*';
        static readonly GUIControlContent s_ShownSecret = new GUIControlContent();

        public static string TextEntry(Rect position, string text)
        {
            return TextEntryFor(position, text, kNoMaximum, TextFieldSkinStyle(), false);
        }

        public static string TextEntry(Rect position, string text, int maxLength)
        {
            return TextEntryFor(position, text, maxLength, TextFieldSkinStyle(), false);
        }

        public static string TextEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntryFor(position, text, kNoMaximum, style, false);
        }

        // Multi-line, unlike the other single-text forms.
        public static string TextEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntryFor(position, text, maxLength, style, true);
        }

        public static string TextEntry(Rect position, GUIControlContent content, int maxLength, GUIStyle style)
        {
            GUIControlContent temp = GUIControlContent.TempTextImage(content.text, content.image);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop, position);
            TextEntryCore(position, id, temp, false, maxLength, style, null);
            return temp.text;
        }

        public static string TextBlockEntry(Rect position, string text)
        {
            return TextEntryFor(position, text, kNoMaximum, TextAreaSkinStyle(), true);
        }

        public static string TextBlockEntry(Rect position, string text, int maxLength)
        {
            return TextEntryFor(position, text, maxLength, TextAreaSkinStyle(), true);
        }

        public static string TextBlockEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntryFor(position, text, kNoMaximum, style, true);
        }

        // Single-line, unlike the other text-block forms.
        public static string TextBlockEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntryFor(position, text, maxLength, style, false);
        }

        static string TextEntryFor(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
        {
            GUIControlContent temp = GUIControlContent.TempText(text);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop, position);
            TextEntryCore(position, id, temp, multiline, maxLength, style, null);
            return temp.text;
        }

        public static string SecretEntry(Rect position, string secret, char maskChar)
        {
            return SecretEntry(position, secret, maskChar, kNoMaximum, TextFieldSkinStyle());
        }

        public static string SecretEntry(Rect position, string secret, char maskChar, int maxLength)
        {
            return SecretEntry(position, secret, maskChar, maxLength, TextFieldSkinStyle());
        }

        public static string SecretEntry(Rect position, string secret, char maskChar, GUIStyle style)
        {
            return SecretEntry(position, secret, maskChar, kNoMaximum, style);
        }

        // Answers the old secret until the keyboard finishes, then the typed one.
        public static string SecretEntry(Rect position, string secret, char maskChar, int maxLength, GUIStyle style)
        {
            GUIControlContent temp = GUIControlContent.TempText(MaskForDisplay(secret, maskChar));
            bool keep = GetChanged();
            SetChanged(false);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop);
            TextEntryCore(position, id, temp, false, maxLength, style, secret, maskChar);
            string result = GetChanged() ? temp.text : secret;
            SetChanged(GetChanged() || keep);
            return result;
        }

        // What a secret field edits and shows: the mask while painting and on presses, otherwise the
        // secret itself.
        public static string MaskForDisplay(string secret, char maskChar)
        {
            Event e = Event.currentEvent;
            EventType kind = e != null ? e.kind : EventType.Ignored;
            if (kind != EventType.Paint && kind != EventType.PointerDown)
                return secret;
            return new string(maskChar, secret != null ? secret.Length : 0);
        }

        public static void TextEntryCore(Rect position, int id, GUIControlContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secret)
        {
            TextEntryCore(position, id, content, multiline, maxLength, style, secret, kDefaultMask);
        }

        // Edits content's text in place; a secret field is drawn with maskChar in place of every
        // character, never in the clear.
        static void TextEntryCore(Rect position, int id, GUIControlContent content, bool multiline, int maxLength,
                                  GUIStyle style, string secret, char maskChar)
        {
            if (content.text == null)
                content.text = "";
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckGUICall();
            GUITextFieldEditor editor =
                (GUITextFieldEditor)GUIUtility.ControlStateFor(typeof(GUITextFieldEditor), id);
            editor.content.text = content.text;
            editor.RememberUndo();
            editor.fieldRect = position;
            editor.style = style;
            editor.isMultiline = multiline;
            editor.controlId = id;
            // Keeps cut and copy away from a secret.
            editor.isSecret = secret != null;
            editor.ClampIndexes();

            Event e = Event.currentEvent;
            switch (e.kind)
            {
                case EventType.PointerDown:
                    if (!position.Contains(e.pointerPosition))
                        break;
                    GUIUtility.capturedControl = id;
                    if (GUIUtility.keyboardFocusControl != id)
                        GUIUtility.keyboardFocusControl = id;
                    editor.screenKeyboard =
                        iPhoneKeyboard.Show(secret ?? content.text, 0, true, multiline, secret != null);
                    e.Consume();
                    break;
                case EventType.Paint:
                    iPhoneKeyboard keyboard = editor.screenKeyboard;
                    if (keyboard != null)
                    {
                        string typed = keyboard.text ?? "";
                        if (maxLength >= 0 && typed.Length > maxLength)
                            typed = typed.Substring(0, maxLength);
                        content.text = typed;
                        if (keyboard.done)
                        {
                            editor.screenKeyboard = null;
                            SetChanged(true);
                        }
                    }
                    GUIControlContent shown = content;
                    if (secret != null)
                    {
                        s_ShownSecret.text = new string(maskChar, content.text.Length);
                        s_ShownSecret.image = content.image;
                        shown = s_ShownSecret;
                    }
                    // The editor holds what the field shows.
                    editor.content.text = shown.text;
                    style.Draw(position, shown, id, false);
                    break;
            }
        }
    }
}
