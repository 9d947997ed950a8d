// The editing state behind one text field: caret and anchor over the content's text, movement by
// character, word, line and paragraph, selection, erasing and typing, the clipboard, one level of
// undo, pointer placement and drag selection, key bindings and drawing with a scrolled view.
// Indexes count UTF-16 code units. Main thread, inside GUI passes.
using System;
using System.Collections;

namespace OrvikEngine
{
    public class GUITextFieldEditor : GUIFocusListener
    {
        public iPhoneKeyboard screenKeyboard;
        public GUIControlContent content = new GUIControlContent();
        public GUIStyle style = GUITextStyleCalls.EmptyStyle;
        public string undoText;
        public int caretIndex;
        public int anchorIndex;
        public int controlId;
        public Rect fieldRect;
        public bool isMultiline;
        public bool isSecret;
        public Vector2 viewOffset = new Vector2(0, 0);
        public Vector2 caretPixel;
        public Vector2 anchorPixel;
        public bool dragWholeUnits;
        public int dragOriginIndex;
        public GUIDragSnapUnit dragSnapUnit;
        public bool wordJustSelected;
        public int dropIndex = -1;
        public int undoCaretIndex;
        public int undoAnchorIndex;

        // Key event -> boxed GUIEditOp; built on the first key handled, shared by every editor.
        static Hashtable keyBindings;

        const string kUnknownOperation = "Text editing operation not implemented: ";
        const char kLineFeed = '\n';

        string text
        {
            get { return content.text ?? ""; }
            set { content.text = value; }
        }

        int length
        {
            get { return text.Length; }
        }

        int selectionMin
        {
            get { return Math.Min(caretIndex, anchorIndex); }
        }

        int selectionMax
        {
            get { return Math.Max(caretIndex, anchorIndex); }
        }

        // State and selection

        public bool SelectionExists
        {
            get { return caretIndex != anchorIndex; }
        }

        public string SelectionText
        {
            get
            {
                int len = length;
                caretIndex = Clamp(caretIndex, len);
                anchorIndex = Clamp(anchorIndex, len);
                if (caretIndex == anchorIndex)
                    return "";
                return text.Substring(selectionMin, selectionMax - selectionMin);
            }
        }

        public void SelectWhole()
        {
            caretIndex = 0;
            anchorIndex = length;
            dropIndex = -1;
        }

        public void CollapseSelection()
        {
            anchorIndex = caretIndex;
            dropIndex = -1;
        }

        public void ClearDropIndex()
        {
            dropIndex = -1;
        }

        public void ClampIndexes()
        {
            int len = length;
            caretIndex = Clamp(caretIndex, len);
            anchorIndex = Clamp(anchorIndex, len);
            if (dropIndex > len)
                dropIndex = len;
        }

        public void RememberUndo()
        {
            undoText = text;
            undoCaretIndex = caretIndex;
            undoAnchorIndex = anchorIndex;
        }

        public void RestoreUndo()
        {
            text = undoText;
            caretIndex = undoCaretIndex;
            anchorIndex = undoAnchorIndex;
        }

        public void FocusGained()
        {
            if (isMultiline)
                caretIndex = anchorIndex = 0;
            else
                SelectWhole();
        }

        public void FocusLost()
        {
            viewOffset = new Vector2(0, 0);
        }

        // Editing; each answers whether the text changed.

        public bool EraseSelection()
        {
            int len = length;
            caretIndex = Clamp(caretIndex, len);
            anchorIndex = Clamp(anchorIndex, len);
            if (caretIndex == anchorIndex)
                return false;
            int min = selectionMin;
            text = text.Remove(min, selectionMax - min);
            caretIndex = anchorIndex = min;
            dropIndex = -1;
            return true;
        }

        public void PutText(string s)
        {
            if (s == null)
                s = "";
            EraseSelection();
            text = text.Insert(caretIndex, s);
            caretIndex = anchorIndex = caretIndex + s.Length;
            dropIndex = -1;
        }

        public void TypeCharacter(char c)
        {
            PutText(c.ToString());
        }

        public bool EraseForward()
        {
            if (SelectionExists)
                return EraseSelection();
            ClampIndexes();
            if (caretIndex >= length)
                return false;
            text = text.Remove(caretIndex, 1);
            return true;
        }

        public bool EraseBackward()
        {
            if (SelectionExists)
                return EraseSelection();
            ClampIndexes();
            if (caretIndex <= 0)
                return false;
            text = text.Remove(caretIndex - 1, 1);
            caretIndex = anchorIndex = caretIndex - 1;
            dropIndex = -1;
            return true;
        }

        public bool EraseWordBackward()
        {
            if (SelectionExists)
                return EraseSelection();
            ClampIndexes();
            int p = EndOfPrecedingWord(caretIndex);
            if (p == caretIndex)
                return false;
            text = text.Remove(p, caretIndex - p);
            caretIndex = anchorIndex = p;
            return true;
        }

        public bool EraseWordForward()
        {
            if (SelectionExists)
                return EraseSelection();
            ClampIndexes();
            int p = StartOfFollowingWord(caretIndex);
            // A white-space character other than space, tab or line feed stops the scan where it
            // started: nothing is erased then, and nothing is reported.
            if (caretIndex >= length || p <= caretIndex)
                return false;
            text = text.Remove(caretIndex, p - caretIndex);
            return true;
        }

        public void MoveSelectionToDrop()
        {
            if (dropIndex == -1)
                return;
            string s = SelectionText;
            dropIndex = Clamp(dropIndex, length);
            text = text.Insert(dropIndex, s);
            if (dropIndex < caretIndex)
            {
                caretIndex += s.Length;
                anchorIndex += s.Length;
            }
            EraseSelection();
            caretIndex = anchorIndex = dropIndex;
            dropIndex = -1;
        }

        // Clipboard

        public bool ClipboardHasText()
        {
            string buffer = GUIUtility.get_systemCopyBuffer();
            return buffer != null && buffer.Length != 0;
        }

        public void CopyToClipboard()
        {
            if (SelectionExists && !isSecret)
                GUIUtility.set_systemCopyBuffer(SelectionText);
        }

        public bool CutToClipboard()
        {
            if (isSecret)
                return false;
            CopyToClipboard();
            return EraseSelection();
        }

        public bool PasteFromClipboard()
        {
            string buffer = GUIUtility.get_systemCopyBuffer();
            if (buffer == null || buffer == "")
                return false;
            PutText(buffer);
            return true;
        }

        // Caret movement

        public void CaretLeft()
        {
            if (SelectionExists)
                caretIndex = anchorIndex = selectionMin;
            else
                caretIndex = anchorIndex = Math.Max(caretIndex - 1, 0);
            dropIndex = -1;
        }

        public void CaretRight()
        {
            if (SelectionExists)
            {
                caretIndex = anchorIndex = selectionMax;
            }
            else
            {
                caretIndex += 1;
                ClampIndexes();
                anchorIndex = caretIndex;
            }
            dropIndex = -1;
        }

        public void CaretUp()
        {
            caretIndex = anchorIndex = selectionMax;
            UpdateCaretPixels();
            caretPixel.y -= 1;
            caretIndex = anchorIndex = GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, caretPixel);
            if (caretIndex <= 0)
                dropIndex = -1;
        }

        public void CaretDown()
        {
            caretIndex = anchorIndex = selectionMin;
            UpdateCaretPixels();
            caretPixel.y = (float)((double)caretPixel.y + GUITextStyleCalls.LineHeight(style) + 5);
            caretIndex = anchorIndex = GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, caretPixel);
            if (caretIndex == length)
                dropIndex = -1;
        }

        public void CaretLineHead()
        {
            string t = text;
            int p = Clamp(selectionMin, t.Length);
            while (p > 0 && t[p - 1] != kLineFeed)
                p -= 1;
            caretIndex = anchorIndex = p;
        }

        public void CaretLineTail()
        {
            int p = FirstLineFeedAtOrAfter(selectionMax);
            caretIndex = anchorIndex = p >= 0 ? p : length;
        }

        public void CaretVisualLineHead()
        {
            caretIndex = anchorIndex = VisualLineHead(selectionMin);
        }

        public void CaretVisualLineTail()
        {
            caretIndex = anchorIndex = VisualLineTail(selectionMax);
        }

        public void CaretTextHead()
        {
            caretIndex = anchorIndex = 0;
        }

        public void CaretTextTail()
        {
            caretIndex = anchorIndex = length;
        }

        public void CaretParagraphDown()
        {
            caretIndex = selectionMax;
            if (caretIndex < length)
                caretIndex = anchorIndex = LineFeedOrEnd(caretIndex + 1);
        }

        public void CaretParagraphUp()
        {
            int p = selectionMin;
            caretIndex = anchorIndex = p >= 2 ? LastLineFeedAtOrBefore(p - 2) + 1 : 0;
        }

        public void CaretWordRight()
        {
            caretIndex = anchorIndex = SkipWordRight(selectionMax);
            dropIndex = -1;
        }

        public void CaretWordLeft()
        {
            caretIndex = anchorIndex = SkipWordLeft(selectionMin);
        }

        public void CaretNextWordStart()
        {
            if (SelectionExists)
                CaretRight();
            else
                caretIndex = anchorIndex = StartOfFollowingWord(caretIndex);
            dropIndex = -1;
        }

        public void CaretPrevWordEnd()
        {
            if (SelectionExists)
                CaretLeft();
            else
                caretIndex = anchorIndex = EndOfPrecedingWord(caretIndex);
            dropIndex = -1;
        }

        // Selection extension: the anchor stays unless said otherwise.

        public void ExtendLeft()
        {
            if (wordJustSelected && anchorIndex < caretIndex)
                SwapCaretAndAnchor();
            wordJustSelected = false;
            caretIndex = Math.Max(caretIndex - 1, 0);
        }

        public void ExtendRight()
        {
            if (wordJustSelected && caretIndex < anchorIndex)
                SwapCaretAndAnchor();
            wordJustSelected = false;
            caretIndex = Math.Min(caretIndex + 1, length);
        }

        public void ExtendUp()
        {
            UpdateCaretPixels();
            caretPixel.y -= 1;
            caretIndex = GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, caretPixel);
        }

        public void ExtendDown()
        {
            UpdateCaretPixels();
            caretPixel.y = (float)((double)caretPixel.y + GUITextStyleCalls.LineHeight(style) + 5);
            caretIndex = GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, caretPixel);
        }

        public void ExtendToTextHead()
        {
            caretIndex = 0;
        }

        public void ExtendToTextTail()
        {
            caretIndex = length;
        }

        public void ExtendToVisualLineHead()
        {
            dropIndex = -1;
            caretIndex = VisualLineHead(caretIndex);
        }

        public void ExtendToVisualLineTail()
        {
            dropIndex = -1;
            caretIndex = VisualLineTail(caretIndex);
        }

        public void GrowToVisualLineHead()
        {
            dropIndex = -1;
            if (caretIndex < anchorIndex)
            {
                caretIndex = VisualLineHead(caretIndex);
            }
            else
            {
                int oldCaret = caretIndex;
                caretIndex = VisualLineHead(anchorIndex);
                anchorIndex = oldCaret;
            }
        }

        public void GrowToVisualLineTail()
        {
            dropIndex = -1;
            if (anchorIndex < caretIndex)
            {
                caretIndex = VisualLineTail(caretIndex);
            }
            else
            {
                int oldCaret = caretIndex;
                caretIndex = VisualLineTail(anchorIndex);
                anchorIndex = oldCaret;
            }
        }

        public void ExtendWordRight()
        {
            dropIndex = -1;
            int saved = anchorIndex;
            bool wasBefore = caretIndex < saved;
            anchorIndex = caretIndex;
            CaretWordRight();
            anchorIndex = saved;
            if (wasBefore)
                caretIndex = Math.Min(caretIndex, saved);
        }

        public void ExtendWordLeft()
        {
            dropIndex = -1;
            int saved = anchorIndex;
            bool wasAfter = saved < caretIndex;
            anchorIndex = caretIndex;
            CaretWordLeft();
            anchorIndex = saved;
            if (wasAfter)
                caretIndex = Math.Max(caretIndex, saved);
        }

        public void ExtendToNextWordStart()
        {
            dropIndex = -1;
            caretIndex = StartOfFollowingWord(caretIndex);
        }

        public void ExtendToPrevWordEnd()
        {
            dropIndex = -1;
            caretIndex = EndOfPrecedingWord(caretIndex);
        }

        public void ExtendParagraphDown()
        {
            dropIndex = -1;
            bool wasBefore = caretIndex < anchorIndex;
            if (caretIndex < length)
                caretIndex = LineFeedOrEnd(caretIndex + 1);
            if (wasBefore && caretIndex > anchorIndex)
                caretIndex = anchorIndex;
        }

        public void ExtendParagraphUp()
        {
            dropIndex = -1;
            bool wasAfter = caretIndex > anchorIndex;
            if (caretIndex < 2)
            {
                caretIndex = anchorIndex = 0;
                return;
            }
            caretIndex = LastLineFeedAtOrBefore(caretIndex - 2) + 1;
            if (wasAfter && caretIndex < anchorIndex)
                caretIndex = anchorIndex;
        }

        public void SelectWordAround()
        {
            dropIndex = -1;
            anchorIndex = caretIndex;
            int len = length;
            if (len == 0)
                return;
            if (caretIndex >= len)
                caretIndex = len - 1;
            if (anchorIndex >= len)
                anchorIndex -= 1;
            bool caretFirst = caretIndex < anchorIndex;
            caretIndex = ClassRunEnd(caretIndex, caretFirst ? -1 : +1);
            anchorIndex = ClassRunEnd(anchorIndex, caretFirst ? +1 : -1);
            wordJustSelected = true;
        }

        public void SelectParagraphAround()
        {
            dropIndex = -1;
            if (caretIndex < length)
            {
                int p = FirstLineFeedAtOrAfter(caretIndex);
                caretIndex = p >= 0 ? p + 1 : length;
            }
            if (anchorIndex != 0)
                anchorIndex = LastLineFeedAtOrBefore(anchorIndex - 1) + 1;
        }

        // Pointer operations; points are in the field's coordinates.

        public void PlaceCaretAtPoint(Vector2 p)
        {
            anchorIndex = PointIndex(p);
            Event current = Event.currentEvent;
            if (current == null || (current.modifierFlags & EventFlags.Shift) == 0)
                caretIndex = anchorIndex;
            ClampIndexes();
        }

        public void PlaceDropAtPoint(Vector2 p)
        {
            dropIndex = PointIndex(p);
            ClampIndexes();
        }

        public bool PointInsideSelection(Vector2 p)
        {
            int i = PointIndex(p);
            return selectionMin < i && i < selectionMax;
        }

        public void SetDragWholeUnits(bool on)
        {
            dragWholeUnits = on;
            dragOriginIndex = caretIndex;
        }

        public void SetDragSnapUnit(GUIDragSnapUnit unit)
        {
            dragSnapUnit = unit;
        }

        public void DragSelectToPoint(Vector2 p)
        {
            int i = PointIndex(p);
            int len = length;
            if (!dragWholeUnits)
            {
                caretIndex = i;
                return;
            }
            if (dragSnapUnit == GUIDragSnapUnit.Words)
            {
                if (i < dragOriginIndex)
                {
                    caretIndex = ClassRunEnd(i, -1);
                    anchorIndex = ClassRunEnd(dragOriginIndex, +1);
                }
                else
                {
                    i = Math.Min(i, len - 1);
                    caretIndex = ClassRunEnd(i, +1);
                    anchorIndex = ClassRunEnd(dragOriginIndex - 1, -1);
                }
                return;
            }
            if (i < dragOriginIndex)
            {
                caretIndex = i > 0 ? LastLineFeedAtOrBefore(i - 2) + 1 : 0;
                // Up to the line feed that ends the paragraph before the origin; -1 when there is
                // none, which the text field's next clamp pulls to 0.
                anchorIndex = LastLineFeedAtOrBefore(dragOriginIndex);
            }
            else
            {
                if (i < len)
                {
                    int f = FirstLineFeedAtOrAfter(i + 1);
                    caretIndex = f >= 0 ? f + 1 : len;
                }
                else
                {
                    caretIndex = len;
                }
                anchorIndex = LastLineFeedAtOrBefore(dragOriginIndex - 2) + 1;
            }
        }

        // Keys and operations

        // Answers whether the key is bound; the bound operation has run then. The event's Flag32
        // never takes part in the lookup, and its flags are as they were afterwards.
        public bool HandleKey(Event e)
        {
            if (e == null)
                return false;
            BuildKeyBindings();
            EventFlags saved = e.modifierFlags;
            e.modifierFlags = saved & ~EventFlags.Flag32;
            try
            {
                object op = keyBindings[e];
                if (op == null)
                    return false;
                RunEditOp((GUIEditOp)op);
                return true;
            }
            finally
            {
                e.modifierFlags = saved;
            }
        }

        public bool RunEditOp(GUIEditOp op)
        {
            switch (op)
            {
                case GUIEditOp.CaretLeft: CaretLeft(); return false;
                case GUIEditOp.CaretRight: CaretRight(); return false;
                case GUIEditOp.CaretUp: CaretUp(); return false;
                case GUIEditOp.CaretDown: CaretDown(); return false;
                case GUIEditOp.CaretLineHead: CaretLineHead(); return false;
                case GUIEditOp.CaretLineTail: CaretLineTail(); return false;
                case GUIEditOp.CaretTextHead: caretIndex = anchorIndex = 0; return false;
                case GUIEditOp.CaretTextTail: CaretTextTail(); return false;
                case GUIEditOp.CaretVisualLineHead: CaretVisualLineHead(); return false;
                case GUIEditOp.CaretVisualLineTail: CaretVisualLineTail(); return false;
                case GUIEditOp.CaretWordLeft: CaretWordLeft(); return false;
                case GUIEditOp.CaretWordRight: CaretWordRight(); return false;
                case GUIEditOp.CaretParagraphDown: CaretParagraphDown(); return false;
                case GUIEditOp.CaretParagraphUp: CaretParagraphUp(); return false;
                case GUIEditOp.CaretNextWordStart: CaretNextWordStart(); return false;
                case GUIEditOp.CaretPrevWordEnd: CaretPrevWordEnd(); return false;
                case GUIEditOp.ExtendLeft: ExtendLeft(); return false;
                case GUIEditOp.ExtendRight: ExtendRight(); return false;
                case GUIEditOp.ExtendUp: ExtendUp(); return false;
                case GUIEditOp.ExtendDown: ExtendDown(); return false;
                case GUIEditOp.ExtendToTextHead: caretIndex = 0; return false;
                case GUIEditOp.ExtendToTextTail: ExtendToTextTail(); return false;
                case GUIEditOp.GrowToVisualLineHead: GrowToVisualLineHead(); return false;
                case GUIEditOp.GrowToVisualLineTail: GrowToVisualLineTail(); return false;
                case GUIEditOp.ExtendToVisualLineHead: ExtendToVisualLineHead(); return false;
                case GUIEditOp.ExtendToVisualLineTail: ExtendToVisualLineTail(); return false;
                case GUIEditOp.ExtendWordLeft: ExtendWordLeft(); return false;
                case GUIEditOp.ExtendWordRight: ExtendWordRight(); return false;
                case GUIEditOp.ExtendToPrevWordEnd: ExtendToPrevWordEnd(); return false;
                case GUIEditOp.ExtendToNextWordStart: ExtendToNextWordStart(); return false;
                case GUIEditOp.ExtendParagraphUp: ExtendParagraphUp(); return false;
                case GUIEditOp.ExtendParagraphDown: ExtendParagraphDown(); return false;
                case GUIEditOp.EraseForward: return EraseForward();
                case GUIEditOp.EraseBackward: return EraseBackward();
                case GUIEditOp.EraseWordBackward: return EraseWordBackward();
                case GUIEditOp.EraseWordForward: return EraseWordForward();
                case GUIEditOp.CutToClipboard: return CutToClipboard();
                case GUIEditOp.CopyToClipboard: CopyToClipboard(); return false;
                case GUIEditOp.PasteFromClipboard: return PasteFromClipboard();
                case GUIEditOp.SelectWhole: SelectWhole(); return false;
                case GUIEditOp.CollapseSelection: anchorIndex = caretIndex; dropIndex = -1; return false;
                default:
                    Debug.ReportMessage(kUnknownOperation + (int)op);
                    return false;
            }
        }

        // A later binding of the same key replaces the earlier one; binding before the first key
        // is handled builds the defaults first, so they never replace it.
        public static void BindKey(string key, GUIEditOp op)
        {
            BuildKeyBindings();
            keyBindings[Event.FromKeyString(key)] = op;
        }

        // Key descriptions and their operations, in binding order. Prefixes: # Shift, ^ Control,
        // & Alt, % Command.
        static readonly string[] kBoundKeys = {
            "left", "right", "up", "down",
            "#left", "#right", "#up", "#down",
            "delete", "backspace", "#backspace",
            "home", "end",
            "^left", "^right", "^up", "^down",
            "%left", "%right",
            "^home", "^end",
            "#^home", "#^end",
            "#home", "#end",
            "#^up", "#^down",
            "#^left", "#^right",
            "#&up", "#&down",
            "#%left", "#%right",
            "#%up", "#%down",
            "^a", "^x", "^c", "^v",
            "^d", "^h",
            "^b", "^f",
            "&home", "&end",
            "^delete", "^backspace",
        };

        static readonly GUIEditOp[] kBoundOps = {
            GUIEditOp.CaretLeft, GUIEditOp.CaretRight, GUIEditOp.CaretUp, GUIEditOp.CaretDown,
            GUIEditOp.ExtendLeft, GUIEditOp.ExtendRight, GUIEditOp.ExtendUp, GUIEditOp.ExtendDown,
            GUIEditOp.EraseForward, GUIEditOp.EraseBackward, GUIEditOp.EraseBackward,
            GUIEditOp.CaretVisualLineHead, GUIEditOp.CaretVisualLineTail,
            GUIEditOp.CaretWordLeft, GUIEditOp.CaretWordRight, GUIEditOp.CaretParagraphUp, GUIEditOp.CaretParagraphDown,
            GUIEditOp.CaretVisualLineHead, GUIEditOp.CaretVisualLineTail,
            GUIEditOp.CaretTextHead, GUIEditOp.CaretTextTail,
            GUIEditOp.ExtendToTextHead, GUIEditOp.ExtendToTextTail,
            GUIEditOp.GrowToVisualLineHead, GUIEditOp.GrowToVisualLineTail,
            GUIEditOp.ExtendParagraphUp, GUIEditOp.ExtendParagraphDown,
            GUIEditOp.ExtendWordLeft, GUIEditOp.ExtendWordRight,
            GUIEditOp.ExtendParagraphUp, GUIEditOp.ExtendParagraphDown,
            GUIEditOp.GrowToVisualLineHead, GUIEditOp.GrowToVisualLineTail,
            GUIEditOp.ExtendToTextHead, GUIEditOp.ExtendToTextTail,
            GUIEditOp.SelectWhole, GUIEditOp.CutToClipboard, GUIEditOp.CopyToClipboard, GUIEditOp.PasteFromClipboard,
            GUIEditOp.EraseForward, GUIEditOp.EraseBackward,
            GUIEditOp.CaretLeft, GUIEditOp.CaretRight,
            GUIEditOp.CaretLineHead, GUIEditOp.CaretLineTail,
            GUIEditOp.EraseWordForward, GUIEditOp.EraseWordBackward,
        };

        public static void BuildKeyBindings()
        {
            if (keyBindings != null)
                return;
            keyBindings = new Hashtable();
            for (int i = 0; i < kBoundKeys.Length; ++i)
                BindKey(kBoundKeys[i], kBoundOps[i]);
        }

        // Drawing

        public void UpdateCaretPixels()
        {
            caretPixel = GUITextStyleCalls.CursorPixelPosition(style, fieldRect, content, caretIndex);
            anchorPixel = GUITextStyleCalls.CursorPixelPosition(style, fieldRect, content, anchorIndex);
        }

        // Draws shownText with the caret and selection, first scrolling the view so the caret stays
        // inside the field. The content's text is the same afterwards.
        public void DrawWithCaret(string shownText)
        {
            if (shownText == null)
                shownText = "";
            string kept = content.text;
            // Indexes left outside the text (a drag can leave the anchor at -1 until the field
            // clamps) never reach a substring or the drawing calls.
            int caret = Clamp(caretIndex, shownText.Length);
            int anchor = Clamp(anchorIndex, shownText.Length);
            string composition = GUIUtility.get_compositionString();
            bool composing = !string.IsNullOrEmpty(composition);
            try
            {
                if (composing)
                    content.text = shownText.Substring(0, caret) + composition +
                                   shownText.Substring(anchor);
                else
                    content.text = shownText;

                caretPixel = GUITextStyleCalls.CursorPixelPosition(
                    style, new Rect(0, 0, fieldRect.Width, fieldRect.Height), content, caret);
                double lineHeight = GUITextStyleCalls.LineHeight(style);
                Vector2 cursor = new Vector2((float)((double)fieldRect.X + caretPixel.x),
                                             (float)((double)fieldRect.Y + lineHeight + caretPixel.y));
                GUIUtility.INTERNAL_set_textFieldCursorPos(ref cursor);

                int padLeft, padRight, padTop, padBottom;
                GUITextStyleCalls.Padding(style, out padLeft, out padRight, out padTop, out padBottom);
                double innerWidth = (double)fieldRect.Width - padLeft - padRight;
                double innerHeight = (double)fieldRect.Height - padTop - padBottom;
                Vector2 size = GUITextStyleCalls.ContentSize(style, content);
                double caretX = caretPixel.x, caretY = caretPixel.y;

                if (size.x < innerWidth)
                {
                    viewOffset.x = 0;
                }
                else
                {
                    if (caretX + 1 > viewOffset.x + innerWidth)
                        viewOffset.x = (float)(caretX - innerWidth);
                    if (caretX < viewOffset.x + (double)padLeft)
                        viewOffset.x = (float)(caretX - padLeft);
                }

                if (size.y < innerHeight)
                {
                    viewOffset.y = 0;
                }
                else
                {
                    if (caretY + lineHeight > viewOffset.y + innerHeight + padTop)
                        viewOffset.y = (float)(caretY - innerHeight - padTop + lineHeight);
                    if (caretY < viewOffset.y + (double)padTop)
                        viewOffset.y = (float)(caretY - padTop);
                }

                if (viewOffset.y > 0 && (double)size.y - viewOffset.y < innerHeight)
                    viewOffset.y = (float)((double)size.y - innerHeight - padTop - padBottom);
                if (viewOffset.y < 0)
                    viewOffset.y = 0;

                GUITextStyleCalls.SetOffsets(style, new Vector2(-viewOffset.x, -viewOffset.y), viewOffset);
                if (composing)
                    GUITextStyleCalls.DrawWithTextSelection(style, fieldRect, content, controlId, caret,
                                                            caret + composition.Length, true);
                else
                    GUITextStyleCalls.DrawWithTextSelection(style, fieldRect, content, controlId, caret, anchor, false);

                if (dropIndex != -1 && dropIndex >= 0 && dropIndex <= content.text.Length)
                    GUITextStyleCalls.DrawCursor(style, fieldRect, content, controlId, dropIndex);
            }
            finally
            {
                GUITextStyleCalls.SetOffsets(style, new Vector2(0, 0), new Vector2(0, 0));
                content.text = kept;
            }
        }

        // Read-only queries

        public int VisualLineHead(int i)
        {
            Vector2 q = GUITextStyleCalls.CursorPixelPosition(style, fieldRect, content, i);
            q.x = 0;
            return GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, q);
        }

        public int VisualLineTail(int i)
        {
            Vector2 q = GUITextStyleCalls.CursorPixelPosition(style, fieldRect, content, i);
            q.x = (float)((double)q.x + 5000);
            return GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, q);
        }

        public static bool IsWordlike(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        public static GUICharClass CharClassOf(char c)
        {
            if (char.IsWhiteSpace(c))
                return GUICharClass.Blank;
            return IsWordlike(c) ? GUICharClass.Wordlike : GUICharClass.Punctuation;
        }

        // Word scanners. Their starting index is pulled into the text first, so an index left
        // outside it reads nothing outside.

        public int SkipWordRight(int p)
        {
            string t = text;
            int len = t.Length;
            p = Clamp(p, len);
            while (p < len && !IsWordlike(t[p]))
                p += 1;
            while (p < len && IsWordlike(t[p]))
                p += 1;
            return p;
        }

        public int SkipWordLeft(int p)
        {
            string t = text;
            int q = Clamp(p, t.Length) - 1;
            while (q > 0 && !IsWordlike(t[q]))
                q -= 1;
            while (q >= 0 && IsWordlike(t[q]))
                q -= 1;
            return q + 1;
        }

        public int StartOfFollowingWord(int p)
        {
            string t = text;
            int len = t.Length;
            p = Clamp(p, len);
            if (p == len)
                return p;
            char c = t[p];
            GUICharClass k = CharClassOf(c);
            int i = p + 1;
            if (k == GUICharClass.Blank)
            {
                if (c == '\t' || c == kLineFeed)
                    return p + 1;
                i = p;
            }
            else
            {
                while (i < len && CharClassOf(t[i]) == k)
                    i += 1;
            }
            if (i < len && t[i] == ' ')
            {
                while (i < len && char.IsWhiteSpace(t[i]))
                    i += 1;
            }
            return i;
        }

        public int EndOfPrecedingWord(int p)
        {
            string t = text;
            p = Clamp(p, t.Length);
            if (p == 0)
                return 0;
            p -= 1;
            while (p > 0 && t[p] == ' ')
                p -= 1;
            GUICharClass k = CharClassOf(t[p]);
            if (k != GUICharClass.Blank)
            {
                while (p > 0 && CharClassOf(t[p - 1]) == k)
                    p -= 1;
            }
            return p;
        }

        // From p in direction dir (+1 or -1) to the end of the run of p's character class.
        public int ClassRunEnd(int p, int dir)
        {
            string t = text;
            int len = t.Length;
            if (p < 0 || p >= len)
                return p;
            GUICharClass k = CharClassOf(t[p]);
            do
            {
                p += dir;
                if (p < 0)
                    return 0;
                if (p >= len)
                    return len;
            } while (CharClassOf(t[p]) == k);
            return dir > 0 ? p : p + 1;
        }

        // Index of the last line feed at or before q: none below 0, the whole text at or past its end.
        int LastLineFeedAtOrBefore(int q)
        {
            string t = text;
            if (q < 0)
                return -1;
            if (q >= t.Length)
                return t.LastIndexOf(kLineFeed);
            return t.LastIndexOf(kLineFeed, q);
        }

        // Index of the first line feed at or after q; -1 for none.
        int FirstLineFeedAtOrAfter(int q)
        {
            string t = text;
            if (q >= t.Length)
                return -1;
            return t.IndexOf(kLineFeed, Math.Max(q, 0));
        }

        int LineFeedOrEnd(int q)
        {
            int p = FirstLineFeedAtOrAfter(q);
            return p >= 0 ? p : length;
        }

        int PointIndex(Vector2 p)
        {
            Vector2 at = new Vector2((float)((double)p.x + viewOffset.x), (float)((double)p.y + viewOffset.y));
            return GUITextStyleCalls.CursorStringIndex(style, fieldRect, content, at);
        }

        void SwapCaretAndAnchor()
        {
            int t = caretIndex;
            caretIndex = anchorIndex;
            anchorIndex = t;
        }

        static int Clamp(int index, int len)
        {
            return index < 0 ? 0 : (index > len ? len : index);
        }
    }
}
