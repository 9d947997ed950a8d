// Screen-space GUI elements, the GUI layer and fonts as scripts see them: the built-in font and
// the text's own material copy, 16-bit anchors, the pixel inset, screen rectangles and hit tests
// (with and without a camera, z ignored) and the layer's topmost element, font names and glyphs.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikEffectsTests
{
    [TestFixture]
    public class GUIElementTests
    {
        GameObject m_GameObject;

        [SetUp]
        public void MakeAGameObject()
        {
            EngineLog.Take();
            m_GameObject = new GameObject("GUI");
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_GameObject);
            // The layer's registry applies removals when it draws next.
            GraphicsDevice.RenderCameras();
        }

        static Font Arial()
        {
            return (Font)Resources.GetBuiltinResource(typeof(Font), "Arial.ttf");
        }

        static GUILayer MainLayer()
        {
            return (GUILayer)Camera.main.GetComponent(typeof(GUILayer));
        }

        // A texture of a fifth of the screen each way, centred on the viewport point (x, y).
        GUITexture MakeTexture(float x, float y)
        {
            m_GameObject.transform.position = new Vector3(x, y, 0);
            m_GameObject.transform.localScale = new Vector3(0.2f, 0.2f, 1);
            GUITexture texture = (GUITexture)m_GameObject.AddComponent("GUITexture");
            texture.texture = new Texture2D(4, 4);
            return texture;
        }

        [Test]
        public void TheShortcutsFindTheElements()
        {
            GUIText text = (GUIText)m_GameObject.AddComponent("GUIText");
            Assert.AreEqual(text, m_GameObject.guiText);
            Assert.AreEqual(text, m_GameObject.guiElement);
            Assert.AreEqual(text, m_GameObject.transform.guiText);
            Assert.AreEqual(text, m_GameObject.transform.guiElement);
            Assert.IsNull(m_GameObject.guiTexture);
            Assert.IsNull(m_GameObject.transform.guiTexture);
            GameObject other = new GameObject("Texture");
            GUITexture texture = (GUITexture)other.AddComponent("GUITexture");
            Assert.AreEqual(texture, other.guiTexture);
            Assert.AreEqual(texture, other.transform.guiTexture);
            Assert.AreEqual(texture, other.guiElement);
            Assert.IsNull(other.guiText);
            Object.DestroyImmediate(other);
        }

        [Test]
        public void AFontlessTextShowsOneBuiltInFontAndOneOwnMaterial()
        {
            GUIText text = (GUIText)m_GameObject.AddComponent("GUIText");
            Font arial = Arial();
            Assert.IsNotNull(arial);
            Assert.AreEqual(arial, text.font);
            Assert.AreEqual(arial, text.font);

            Material first = text.material;
            Material second = text.material;
            Assert.IsNotNull(first);
            Assert.AreEqual(first, second);
            Assert.AreNotEqual(arial.material, first);
            Assert.AreEqual(arial.material.shader, first.shader);
            Assert.AreEqual(arial.material.name + " (Instance)", first.name);

            // A material of its own is copied once too.
            Material mine = new Material(arial.material);
            text.material = mine;
            Material own = text.material;
            Assert.AreNotEqual(mine, own);
            Assert.AreEqual(own, text.material);
            text.material = null;
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(mine);
        }

        [Test]
        public void TextSettingsRoundTripWithSixteenBitAnchorAndAlignment()
        {
            GUIText text = (GUIText)m_GameObject.AddComponent("GUIText");
            text.text = "Score: 12";
            text.anchor = (TextAnchor)70000;
            text.alignment = (TextAlignment)65537;
            text.pixelOffset = new Vector2(3.5f, -2);
            text.lineSpacing = 1.25f;
            text.tabSize = 2;
            text.fontSize = 12;
            text.fontStyle = FontStyle.Bold;
            Assert.AreEqual("Score: 12", text.text);
            Assert.AreEqual(4464, (int)text.anchor);
            Assert.AreEqual(TextAlignment.Center, text.alignment);
            Assert.AreEqual(new Vector2(3.5f, -2), text.pixelOffset);
            Assert.AreEqual(1.25f, text.lineSpacing);
            Assert.AreEqual(2, text.tabSize);
            Assert.AreEqual(12, text.fontSize);
            Assert.AreEqual(FontStyle.Bold, text.fontStyle);
            text.font = Arial();
            Assert.AreEqual(Arial(), text.font);
            text.font = null;
            Assert.AreEqual(Arial(), text.font);
        }

        [Test]
        public void TextureSettingsRoundTrip()
        {
            GUITexture texture = MakeTexture(0.5f, 0.5f);
            Rect inset = new Rect(1.5f, -2, 30, 40.25f);
            texture.pixelInset = inset;
            Assert.AreEqual(inset, texture.pixelInset);
            texture.color = new Color(0.25f, 0.5f, 0.75f, 1);
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1), texture.color);
            Texture2D image = new Texture2D(2, 2);
            texture.texture = image;
            Assert.AreEqual(image, texture.texture);
            texture.texture = null;
            Assert.IsNull(texture.texture);
        }

        [Test]
        public void HitTestsUseXAndYAndNoCameraMeansTheWindow()
        {
            GUITexture texture = MakeTexture(0.5f, 0.5f);
            Rect rect = texture.GetScreenRect();
            Assert.AreEqual(rect, texture.GetScreenRect(null));
            Assert.Greater(rect.Width, 0);
            Vector3 centre = new Vector3(rect.X + rect.Width / 2, rect.Y + rect.Height / 2, 0);
            Assert.IsTrue(texture.HitTest(centre));
            Assert.IsTrue(texture.HitTest(centre, null));
            Assert.IsTrue(texture.HitTest(new Vector3(centre.x, centre.y, -1000)));
            Assert.IsTrue(texture.HitTest(centre, Camera.main));
            Assert.IsFalse(texture.HitTest(new Vector3(rect.X - 1, centre.y, 0)));
            Assert.IsFalse(texture.HitTest(new Vector3(centre.x, rect.Y + rect.Height, 0)));
        }

        [Test]
        public void TheLayerFindsTheTextureUnderItsCentreAndNothingElsewhere()
        {
            GUITexture texture = MakeTexture(0.5f, 0.5f);
            GraphicsDevice.RenderCameras();
            Rect rect = texture.GetScreenRect(Camera.main);
            GUILayer layer = MainLayer();
            Assert.IsNotNull(layer);
            Assert.AreEqual(texture, layer.HitTest(new Vector3(rect.X + rect.Width / 2, rect.Y + rect.Height / 2, 5)));
            Assert.IsNull(layer.HitTest(new Vector3(2, 2, 0)));
            Assert.IsNull(layer.HitTest(new Vector3(-50, -50, 0)));
        }

        [Test]
        public void FontNamesStoreNullAsEmptyAndGlyphsAreQueried()
        {
            Font system = (Font)Resources.Load("fonts/system", typeof(Font));
            Assert.IsNotNull(system);
            string[] kept = system.fontNames;
            system.fontNames = new string[] { "Liberation Sans", null, "DejaVu Sans" };
            Assert.AreEqual(new string[] { "Liberation Sans", "", "DejaVu Sans" }, system.fontNames);
            system.fontNames = null;
            Assert.AreEqual(0, system.fontNames.Length);
            system.fontNames = kept;
            EngineLog.Take();

            Font arial = Arial();
            Assert.IsTrue(arial.HasCharacter('A'));
            Assert.IsTrue(arial.HasCharacter('é'));
            Assert.IsFalse(arial.HasCharacter('\u4e00'));
            Material material = arial.material;
            Assert.IsNotNull(material);
            arial.material = null;
            Assert.IsNull(arial.material);
            arial.material = material;
            Assert.AreEqual(material, arial.material);
        }

        [Test]
        public void DestroyedElementsRaise()
        {
            GUITexture texture = MakeTexture(0.5f, 0.5f);
            GUIText text = (GUIText)new GameObject("Text").AddComponent("GUIText");
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(text.gameObject);
            Assert.Throws<NullReferenceException>(() => texture.HitTest(Vector3.Zero));
            Assert.Throws<NullReferenceException>(() => { Rect unused = texture.pixelInset; });
            Assert.Throws<NullReferenceException>(() => { Material unused = text.material; });
        }
    }
}
