// The immediate-mode GUI's simple controls: labels, boxes, textures, buttons, hold buttons
// and toggles, and the pointer capture they share.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
        // The controls. Every control that takes part in control-ID numbering asks for its ID on
        // every event, before anything else, so that IDs match between the layout, input and paint
        // passes; only Paint draws.

        public static void Label(Rect position, string text) { Label(position, GUIControlContent.TempText(text), GetSkin().labelStyle); }
        public static void Label(Rect position, Texture image) { Label(position, GUIControlContent.TempImage(image), GetSkin().labelStyle); }
        public static void Label(Rect position, GUIControlContent content) { Label(position, content, GetSkin().labelStyle); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIControlContent.TempText(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIControlContent.TempImage(image), style); }

        // No ID and no reaction; a label under the pointer with a tooltip makes it the hover tooltip.
        public static void Label(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            Event e = Event.currentEvent;
            if (e.kind != EventType.Paint)
                return;
            style.Draw(position, content, false, false, false, false);
            string tooltip = content.tooltip;
            if (!string.IsNullOrEmpty(tooltip) && position.Contains(e.pointerPosition))
            {
                s_ScopeHoverTooltip = tooltip;
                s_PassHoverTooltip = tooltip;
                Vector2 corner = GUIUtility.GUIToScreen(new Vector2(position.X, position.Y));
                s_TooltipRect = new Rect(corner.x, corner.y, position.Width, position.Height);
            }
        }

        public static void Box(Rect position, string text) { Box(position, GUIControlContent.TempText(text), GetSkin().boxStyle); }
        public static void Box(Rect position, Texture image) { Box(position, GUIControlContent.TempImage(image), GetSkin().boxStyle); }
        public static void Box(Rect position, GUIControlContent content) { Box(position, content, GetSkin().boxStyle); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIControlContent.TempText(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIControlContent.TempImage(image), style); }

        public static void Box(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(BoxHint, GUIFocusKind.Container);
            if (Event.currentEvent.kind == EventType.Paint)
                style.Draw(position, content, id, false);
        }

        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, TextureFitMode.Stretch, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, TextureFitMode mode)
        {
            DrawTexture(position, image, mode, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, TextureFitMode mode, bool alphaBlend)
        {
            DrawTexture(position, image, mode, alphaBlend, 0f);
        }

        // An image aspect of 0 takes the image's own; any other value overrides it. Draws in
        // repaints only, and needs no GUI pass.
        public static void DrawTexture(Rect position, Texture image, TextureFitMode mode, bool alphaBlend,
                                       float imageAspect)
        {
            Event e = Event.currentEvent;
            if (e == null || e.kind != EventType.Paint)
                return;
            if (imageAspect == 0f)
                imageAspect = (float)image.width / (float)image.height;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            if (!FitTexture(position, mode, imageAspect, out arguments.screenRect, out arguments.sourceRect))
                return;
            arguments.texture = image;
            arguments.color = s_Color;
            arguments.mat = alphaBlend ? get_blendMaterial() : get_blitMaterial();
            Graphics.DrawTexture(ref arguments);
        }

        // Where an image of the aspect lands in the position, and which part of it shows; false
        // for an unknown mode. Ratios in double precision; a not-a-number ratio counts as wider.
        internal static bool FitTexture(Rect position, TextureFitMode mode, float imageAspect, out Rect screenRect,
                                        out Rect sourceRect)
        {
            double a = imageAspect;
            double d = (double)position.Width / position.Height;
            screenRect = position;
            sourceRect = new Rect(0, 0, 1, 1);
            switch (mode)
            {
                case TextureFitMode.Stretch:
                    return true;
                case TextureFitMode.CropToFill:
                    if (a < d)
                    {
                        double f = a / d;
                        sourceRect = new Rect(0, (float)((1 - f) * 0.5), 1, (float)f);
                    }
                    else
                    {
                        double f = d / a;
                        sourceRect = new Rect((float)(0.5 - f * 0.5), 0, (float)f, 1);
                    }
                    return true;
                case TextureFitMode.FitInside:
                    if (a < d)
                    {
                        double f = a / d;
                        screenRect = new Rect((float)(position.X + position.Width * (1 - f) * 0.5), position.Y,
                                              (float)(f * position.Width), position.Height);
                    }
                    else
                    {
                        double f = d / a;
                        screenRect = new Rect(position.X, (float)(position.Y + position.Height * (1 - f) * 0.5),
                                              position.Width, (float)(f * position.Height));
                    }
                    return true;
                default:
                    return false;
            }
        }

        public static bool Button(Rect position, string text) { return Button(position, GUIControlContent.TempText(text), GetSkin().buttonStyle); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIControlContent.TempImage(image), GetSkin().buttonStyle); }
        public static bool Button(Rect position, GUIControlContent content) { return Button(position, content, GetSkin().buttonStyle); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIControlContent.TempText(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIControlContent.TempImage(image), style); }

        // True once: on the release inside after a press inside.
        public static bool Button(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(ButtonHint, GUIFocusKind.Clickable, position);
            Event e = Event.currentEvent;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    TakePointerIfInside(e, position, id);
                    return false;
                case EventType.PointerUp:
                    return ReleasePointer(e, position, id);
                case EventType.PointerDrag:
                    if (GUIUtility.capturedControl == id)
                        e.Consume();
                    return false;
                case EventType.Paint:
                    style.Draw(position, content, id, false);
                    return false;
                default:
                    return false;
            }
        }

        public static bool HoldButton(Rect position, string text) { return HoldButton(position, GUIControlContent.TempText(text), GetSkin().buttonStyle); }
        public static bool HoldButton(Rect position, Texture image) { return HoldButton(position, GUIControlContent.TempImage(image), GetSkin().buttonStyle); }
        public static bool HoldButton(Rect position, GUIControlContent content) { return HoldButton(position, content, GetSkin().buttonStyle); }
        public static bool HoldButton(Rect position, string text, GUIStyle style) { return HoldButton(position, GUIControlContent.TempText(text), style); }
        public static bool HoldButton(Rect position, Texture image, GUIStyle style) { return HoldButton(position, GUIControlContent.TempImage(image), style); }

        // True on every repaint while held inside, and on the release inside.
        public static bool HoldButton(Rect position, GUIControlContent content, GUIStyle style)
        {
            return DoHoldButton(position, content, style, GUIFocusKind.Clickable);
        }

        static bool DoHoldButton(Rect position, GUIControlContent content, GUIStyle style, GUIFocusKind focus)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(HoldButtonHint, focus, position);
            Event e = Event.currentEvent;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    TakePointerIfInside(e, position, id);
                    return false;
                case EventType.PointerUp:
                    return ReleasePointer(e, position, id);
                case EventType.Paint:
                    style.Draw(position, content, id, false);
                    return GUIUtility.capturedControl == id && position.Contains(e.pointerPosition);
                default:
                    return false;
            }
        }

        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIControlContent.TempText(text), GetSkin().toggleStyle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIControlContent.TempImage(image), GetSkin().toggleStyle); }
        public static bool Toggle(Rect position, bool value, GUIControlContent content) { return Toggle(position, value, content, GetSkin().toggleStyle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIControlContent.TempText(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIControlContent.TempImage(image), style); }

        // The negated value on a release inside after a press inside, which also sets the changed flag.
        public static bool Toggle(Rect position, bool value, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(ToggleHint, GUIFocusKind.Clickable, position);
            Event e = Event.currentEvent;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    TakePointerIfInside(e, position, id);
                    return value;
                case EventType.PointerUp:
                    if (!ReleasePointer(e, position, id))
                        return value;
                    s_Changed = true;
                    return !value;
                case EventType.PointerDrag:
                    if (GUIUtility.capturedControl == id)
                        e.Consume();
                    return value;
                case EventType.Paint:
                    style.Draw(position, content, id, value);
                    return value;
                default:
                    return value;
            }
        }

        static void TakePointerIfInside(Event e, Rect position, int id)
        {
            if (!position.Contains(e.pointerPosition))
                return;
            GUIUtility.capturedControl = id;
            e.Consume();
        }

        // Ends this control's press: true when it owned the pointer and is released inside.
        static bool ReleasePointer(Event e, Rect position, int id)
        {
            if (GUIUtility.capturedControl != id)
                return false;
            GUIUtility.capturedControl = 0;
            e.Consume();
            return position.Contains(e.pointerPosition);
        }
    }
}
