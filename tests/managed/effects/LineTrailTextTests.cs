// Line renderers, trail renderers and text meshes as scripts see them: a line of fewer than two
// points is hidden, out-of-range points are refused, trail settings round-trip, a text mesh's
// anchor and alignment keep 16 bits and its font falls back to the built-in one.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikEffectsTests
{
    [TestFixture]
    public class LineTrailTextTests
    {
        GameObject m_GameObject;

        [SetUp]
        public void MakeAGameObject()
        {
            EngineLog.Take();
            m_GameObject = new GameObject("Effects");
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_GameObject);
        }

        [Test]
        public void ALineOfFewerThanTwoPointsIsHidden()
        {
            LineRenderer line = (LineRenderer)m_GameObject.AddComponent("LineRenderer");
            line.useWorldSpace = true;
            Assert.IsTrue(line.useWorldSpace);
            line.SetVertexCount(2);
            line.SetPosition(0, new Vector3(10, 10, 10));
            line.SetPosition(1, new Vector3(12, 10, 10));
            line.SetWidth(1, 1);
            line.SetColors(new Color(1.5f, 0, 0, 1), new Color(0, 0, 1, 1));
            // A shown line's bounds are its own; a hidden one's fall back to an empty box at the origin.
            Assert.AreEqual(11, line.bounds.Center.x, 1e-4);

            line.SetVertexCount(1);
            Assert.AreEqual(Vector3.Zero, line.bounds.Center);
            line.SetVertexCount(2);
            Assert.AreNotEqual(Vector3.Zero, line.bounds.Center);

            line.SetPosition(2, new Vector3(99, 0, 0));
            StringAssert.Contains("LineRenderer.SetPosition index out of bounds!", EngineLog.Take());
        }

        // Two vertices per position must stay within a mesh's 65000: larger counts are refused with
        // an error and the line keeps its positions.
        [Test]
        public void AVertexCountPastTheLimitIsRefused()
        {
            LineRenderer line = (LineRenderer)m_GameObject.AddComponent("LineRenderer");
            line.useWorldSpace = true;
            line.SetVertexCount(32500);
            line.SetVertexCount(2);
            line.SetPosition(0, Vector3.Zero);
            line.SetPosition(1, new Vector3(4, 0, 0));
            foreach (int count in new[] { 32501, int.MaxValue })
            {
                line.SetVertexCount(count);
                StringAssert.Contains("LineRenderer.SetVertexCount count is too large. A line may not have more than " +
                                      "32500 positions.", EngineLog.Take(), count.ToString());
            }
            line.SetPosition(1, new Vector3(2, 0, 0));
            Assert.AreEqual(1, line.bounds.Center.x, 1e-4, "still two positions");
            line.SetPosition(2, new Vector3(99, 0, 0));
            StringAssert.Contains("LineRenderer.SetPosition index out of bounds!", EngineLog.Take());
        }

        [Test]
        public void TrailSettingsRoundTrip()
        {
            TrailRenderer trail = (TrailRenderer)m_GameObject.AddComponent("TrailRenderer");
            trail.time = 2.5f;
            trail.startWidth = 0.5f;
            trail.endWidth = 0.25f;
            trail.autodestruct = true;
            Assert.AreEqual(2.5f, trail.time);
            Assert.AreEqual(0.5f, trail.startWidth);
            Assert.AreEqual(0.25f, trail.endWidth);
            Assert.IsTrue(trail.autodestruct);
            trail.autodestruct = false;
            Assert.IsFalse(trail.autodestruct);
        }

        [Test]
        public void ANewTextMeshShowsTheBuiltInFont()
        {
            m_GameObject.AddComponent("MeshFilter");
            m_GameObject.AddComponent("MeshRenderer");
            TextMesh text = (TextMesh)m_GameObject.AddComponent("TextMesh");
            Font arial = (Font)Resources.GetBuiltinResource(typeof(Font), "Arial.ttf");
            Assert.IsNotNull(arial);
            Assert.AreEqual(arial, text.font);
            text.font = null;
            Assert.AreEqual(arial, text.font);
        }

        [Test]
        public void TextMeshSettingsRoundTripWithSixteenBitAnchorAndAlignment()
        {
            TextMesh text = (TextMesh)m_GameObject.AddComponent("TextMesh");
            text.text = "Héllo\nworld";
            Assert.AreEqual("Héllo\nworld", text.text);
            text.text = null;
            Assert.AreEqual("", text.text);

            text.anchor = (TextAnchor)70000;
            text.alignment = (TextAlignment)65538;
            Assert.AreEqual(4464, (int)text.anchor);
            Assert.AreEqual(2, (int)text.alignment);
            text.anchor = TextAnchor.LowerRight;
            Assert.AreEqual(TextAnchor.LowerRight, text.anchor);

            text.fontSize = 24;
            text.fontStyle = FontStyle.BoldAndItalic;
            text.offsetZ = -1.5f;
            text.characterSize = 0.25f;
            text.lineSpacing = 1.5f;
            text.tabSize = 8;
            Assert.AreEqual(24, text.fontSize);
            Assert.AreEqual(FontStyle.BoldAndItalic, text.fontStyle);
            Assert.AreEqual(-1.5f, text.offsetZ);
            Assert.AreEqual(0.25f, text.characterSize);
            Assert.AreEqual(1.5f, text.lineSpacing);
            Assert.AreEqual(8, text.tabSize);
        }

        [Test]
        public void DestroyedComponentsRaise()
        {
            LineRenderer line = (LineRenderer)m_GameObject.AddComponent("LineRenderer");
            TextMesh text = (TextMesh)m_GameObject.AddComponent("TextMesh");
            Object.DestroyImmediate(m_GameObject);
            Assert.Throws<NullReferenceException>(() => line.SetVertexCount(2));
            Assert.Throws<NullReferenceException>(() => { Font unused = text.font; });
        }
    }
}
