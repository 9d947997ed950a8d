// Managed GUI styles without a skin: the defaults of a new style, copies into the style's own
// appearance and inset objects (and through them into the native record), the framed size, the
// content hash and the inset arithmetic.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIStyleTests
    {
        static GUIStyleAppearance[] Looks(GUIStyle s)
        {
            return new GUIStyleAppearance[] { s.normalLook, s.hoverLook, s.activeLook, s.focusedLook,
                                              s.onNormalLook, s.onHoverLook, s.onActiveLook, s.onFocusedLook };
        }

        [Test]
        public void NewStyleClipsStretchesWidthOnlyAndWritesBlack()
        {
            GUIStyle style = new GUIStyle();
            Assert.AreEqual(GUITextClipMode.ClipText, style.clipMode);
            Assert.IsTrue(style.growWidth);
            Assert.IsFalse(style.growHeight);
            Assert.AreEqual("", style.styleName);
            Assert.AreEqual(0f, style.forcedWidth);
            foreach (GUIStyleAppearance look in Looks(style))
            {
                Assert.AreEqual(new Color(0, 0, 0, 1), look.textTint);
                Assert.IsNull(look.backgroundImage);
            }
            Assert.AreEqual("GUIEdgeInsets (l:0 r:0 t:0 b:0)", style.borderInsets.ToString());
        }

        [Test]
        public void AssignedLooksAndInsetsAreCopiedNotShared()
        {
            GUIStyle style = new GUIStyle();
            GUIStyleAppearance own = style.normalLook;
            GUIStyleAppearance other = new GUIStyleAppearance();
            other.textTint = new Color(0, 1, 0, 1);
            style.normalLook = other;
            Assert.AreSame(own, style.normalLook);
            Assert.AreEqual(new Color(0, 1, 0, 1), style.normalLook.textTint);
            other.textTint = new Color(1, 0, 0, 1);
            Assert.AreEqual(new Color(0, 1, 0, 1), style.normalLook.textTint);

            // The native record follows both the assignment and later changes of the own object:
            // an empty text measures as its padding across.
            GUIControlContent empty = new GUIControlContent();
            GUIEdgeInsets padding = new GUIEdgeInsets(4, 4, 4, 4);
            style.paddingInsets = padding;
            Assert.AreEqual(8f, style.ContentSize(empty).x);
            style.paddingInsets.left = 10;
            Assert.AreEqual(14f, style.ContentSize(empty).x);
            padding.right = 100;
            Assert.AreEqual(14f, style.ContentSize(empty).x);
            Assert.AreEqual(style.lineHeight + 8f, style.ContentSize(empty).y);
        }

        [Test]
        public void CopiedStyleOwnsItsOwnParts()
        {
            GUIStyle original = new GUIStyle();
            original.styleName = "source";
            original.hoverLook.textTint = new Color(0, 0, 1, 1);
            original.marginInsets = new GUIEdgeInsets(1, 2, 3, 4);
            original.forcedHeight = 7;
            original.growHeight = true;
            GUIStyle copy = new GUIStyle(original);
            Assert.AreEqual("source", copy.styleName);
            Assert.AreEqual(new Color(0, 0, 1, 1), copy.hoverLook.textTint);
            Assert.AreNotSame(original.hoverLook, copy.hoverLook);
            Assert.AreEqual(3, copy.marginInsets.top);
            Assert.AreEqual(7f, copy.forcedHeight);
            Assert.IsTrue(copy.growHeight);

            // The copy's padding is its own and applies to its own record.
            copy.paddingInsets.left = 6;
            Assert.AreEqual(0, original.paddingInsets.left);
            GUIControlContent empty = new GUIControlContent();
            Assert.AreEqual(6f, copy.ContentSize(empty).x);
            Assert.AreEqual(0f, original.ContentSize(empty).x);
        }

        [Test]
        public void FramedSizeAddsPaddingInWholePixelsUnlessFixed()
        {
            GUIStyle style = new GUIStyle();
            style.paddingInsets = new GUIEdgeInsets(1, 1, 2, 2);
            Assert.AreEqual(new Vector2(13, 9), style.FramedSize(new Vector2(10.2f, 5)));
            style.forcedWidth = 40;
            Assert.AreEqual(new Vector2(40, 9), style.FramedSize(new Vector2(10.2f, 5)));
            Assert.IsFalse(style.HeightFollowsWidth);
            style.wrapWords = true;
            Assert.IsTrue(style.HeightFollowsWidth);
            style.imagePlacement = GUIImagePlacement.ImageAlone;
            Assert.IsFalse(style.HeightFollowsWidth);
        }

        [Test]
        public void ContentHashFollowsTheTextOnly()
        {
            Texture2D image = new Texture2D(4, 4);
            Assert.AreEqual(0, new GUIControlContent().GetHashCode());
            Assert.AreEqual(0, new GUIControlContent((string)null).GetHashCode());
            Assert.AreEqual(0, new GUIControlContent(image).GetHashCode());
            Assert.AreEqual("Go".GetHashCode() * 37, new GUIControlContent("Go").GetHashCode());
            Assert.AreEqual(new GUIControlContent("Go").GetHashCode(), new GUIControlContent("Go", image, "tip").GetHashCode());
            Assert.AreEqual("", new GUIControlContent(image).text);
            Assert.AreEqual("", new GUIControlContent("a").tooltip);
            DestroyNow(image);
        }

        [Test]
        public void ScratchContentsWriteOnlyTheirFields()
        {
            GUIControlContent text = GUIControlContent.TempText("one");
            Assert.AreSame(text, GUIControlContent.TempText("two"));
            Assert.AreEqual("two", text.text);
            GUIControlContent both = GUIControlContent.TempTextImage("x", null);
            Assert.AreNotSame(text, both);
            GUIControlContent[] contents = GUIControlContent.FromTexts(new string[] { "a", "b" });
            Assert.AreEqual(2, contents.Length);
            Assert.AreEqual("b", contents[1].text);
            Assert.AreNotSame(contents[0], contents[1]);
        }

        [Test]
        public void InsetsAddAndRemoveRoundTrip()
        {
            GUIEdgeInsets insets = new GUIEdgeInsets(1, 2, 3, 4);
            Assert.AreEqual(3, insets.widthSum);
            Assert.AreEqual(7, insets.heightSum);
            Assert.AreEqual(new Rect(9, 17, 33, 47), insets.Add(new Rect(10, 20, 30, 40)));
            Rect[] cases = { new Rect(0, 0, 0, 0), new Rect(10, 20, 30, 40), new Rect(-5.5f, 3.25f, 100.75f, 0.5f) };
            foreach (Rect r in cases)
            {
                Assert.AreEqual(r, insets.Remove(insets.Add(r)), r.ToString());
                Assert.AreEqual(r, insets.Add(insets.Remove(r)), r.ToString());
            }
        }

        static void DestroyNow(OrvikEngine.Object target)
        {
            OrvikEngine.Object.DestroyImmediate(target);
        }
    }
}
