// Sprites in the root's shared mesh: quad corners and UVs in their slots, hiding and showing,
// removal and reuse of slots, a full manager, the change flags and what the once-a-frame upload
// puts into the engine's mesh.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    [TestFixture]
    public class SpriteMeshTests
    {
        UIRoot m_Root;

        [TearDown]
        public void DestroyRoot()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
        }

        void ClearFlags()
        {
            m_Root.meshIsDirty = m_Root.vertsChanged = m_Root.uvsChanged = m_Root.colorsChanged = false;
        }

        [Test]
        public void WakingReadsTheAtlasSizeAndBuildsTrianglesByWinding()
        {
            m_Root = UIRootScene.MakeRoot(3);
            ToolkitScene.AreEqual(new Vector2(1024f, 512f), m_Root.textureSize, "atlas size");
            Assert.AreEqual(3, m_Root.sprites.Length);
            Assert.AreEqual(12, m_Root.vertices.Length);
            Assert.AreEqual(12, m_Root.uvs.Length);
            Assert.AreEqual(12, m_Root.colors.Length);
            CollectionAssert.AreEqual(new[] { 0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6, 8, 9, 11, 11, 9, 10 }, m_Root.triangles);
            Assert.IsTrue(m_Root.vertexCountChanged && m_Root.meshIsDirty, "the first upload is a full one");
            UIRootScene.Destroy(m_Root);

            m_Root = UIRootScene.MakeRoot(2, 1);
            CollectionAssert.AreEqual(new[] { 0, 3, 1, 3, 2, 1, 4, 7, 5, 7, 6, 5 }, m_Root.triangles);
        }

        [Test]
        public void ARegisteredSpriteWritesItsQuadUVsAndWhiteColours()
        {
            m_Root = UIRootScene.MakeRoot(4);
            m_Root.AddSprite(new Rect(0f, 0f, 8f, 8f), m_Root.Atlas(0, 0, 8, 8), 0);
            UISprite sprite = m_Root.AddSprite(new Rect(30.5f, 40.25f, 64f, 32f), m_Root.Atlas(128, 64, 64, 32), 2);
            Assert.AreEqual(1, sprite.index);
            Assert.AreSame(m_Root, sprite.manager);
            Assert.AreSame(m_Root.vertices, sprite.vertices);
            Assert.AreSame(sprite, m_Root.sprites[1]);
            Assert.AreEqual(UISprite.ObjectName, sprite.gameObject.name);
            Assert.AreSame(m_Root.transform, sprite.transform.parent);
            ToolkitScene.QuadIs(m_Root.vertices, 1, new Vector3(30.5f, -40.25f, 2f), new Vector3(30.5f, -72.25f, 2f),
                                new Vector3(94.5f, -72.25f, 2f), new Vector3(94.5f, -40.25f, 2f), "pixels to world");

            // (128, 64, 64, 32) of 1024 x 512: u 0.125, v 1 - 96/512, du 0.0625, dv 0.0625.
            float u = 0.125f, v = 0.8125f, d = 0.0625f;
            ToolkitScene.AreEqual(new Vector2(u, v + d), m_Root.uvs[4], "top-left");
            ToolkitScene.AreEqual(new Vector2(u, v), m_Root.uvs[5], "bottom-left");
            ToolkitScene.AreEqual(new Vector2(u + d, v), m_Root.uvs[6], "bottom-right");
            ToolkitScene.AreEqual(new Vector2(u + d, v + d), m_Root.uvs[7], "top-right");
            for (int i = 4; i < 8; ++i)
                Assert.IsTrue(m_Root.colors[i] == Color.White, "corner " + i);
            ToolkitScene.QuadCollapsed(m_Root.vertices, 2, "an empty slot");

            sprite.color = new Color(1f, 0f, 0f, 0.5f);
            for (int i = 4; i < 8; ++i)
                Assert.IsTrue(m_Root.colors[i] == new Color(1f, 0f, 0f, 0.5f), "recoloured corner " + i);
            sprite.uvFrame = m_Root.Atlas(0, 448, 1024, 64);
            ToolkitScene.AreEqual(new Vector2(0f, 0.125f), m_Root.uvs[4], "new frame's top-left");
            ToolkitScene.AreEqual(new Vector2(1f, 0f), m_Root.uvs[6], "new frame's bottom-right");
        }

        [Test]
        public void HidingCollapsesTheQuadAndShowingRestoresIt()
        {
            m_Root = UIRootScene.MakeRoot(2);
            UISprite sprite = m_Root.AddSprite(new Rect(10f, 20f, 30f, 40f), m_Root.Atlas(0, 0, 30, 40), 1);
            Vector3[] expected = { new Vector3(10f, -20f, 1f), new Vector3(10f, -60f, 1f), new Vector3(40f, -60f, 1f),
                                   new Vector3(40f, -20f, 1f) };

            ClearFlags();
            sprite.SetHidden(false);
            Assert.IsFalse(m_Root.meshIsDirty || m_Root.vertsChanged, "showing a visible sprite changes nothing");

            sprite.SetHidden(true);
            Assert.IsTrue(sprite.hidden);
            Assert.IsTrue(m_Root.vertsChanged && m_Root.meshIsDirty);
            ToolkitScene.QuadCollapsed(m_Root.vertices, 0, "hidden");

            ClearFlags();
            sprite.SetHidden(true);
            Assert.IsFalse(m_Root.meshIsDirty || m_Root.vertsChanged, "hiding a hidden sprite changes nothing");

            sprite.SetHidden(false);
            Assert.IsFalse(sprite.hidden);
            ToolkitScene.QuadIs(m_Root.vertices, 0, expected[0], expected[1], expected[2], expected[3], "shown");
            Assert.IsTrue(m_Root.vertsChanged && m_Root.meshIsDirty);
        }

        [Test]
        public void AHiddenSpriteMovedOrResizedStaysCollapsedUntilShown()
        {
            m_Root = UIRootScene.MakeRoot(3);
            UISprite sprite = m_Root.AddSprite(new Rect(0f, 0f, 10f, 10f), m_Root.Atlas(0, 0, 10, 10), 0);
            UISprite bar = m_Root.AddSprite(new Rect(0f, 20f, 100f, 8f), m_Root.Atlas(0, 10, 100, 8), 0);
            UIProgressBar progress = new UIProgressBar(0f, 20f, 100f, 8f, 1, m_Root.Atlas(0, 20, 100, 8), bar);
            m_Root.RegisterSprite(progress);
            sprite.SetHidden(true);
            bar.SetHidden(true);
            sprite.SetSize(20f, 10f);
            sprite.transform.position = new Vector3(50f, -5f, 0f);
            sprite.UpdateTransform();
            progress.SetValue(0.5f);
            ToolkitScene.QuadCollapsed(m_Root.vertices, 0, "resized and moved while hidden");
            ToolkitScene.QuadCollapsed(m_Root.vertices, 1, "a hidden progress bar's value changed");
            sprite.SetHidden(false);
            bar.SetHidden(false);
            ToolkitScene.QuadIs(m_Root.vertices, 0, new Vector3(50f, -5f, 0f), new Vector3(50f, -15f, 0f),
                                new Vector3(70f, -15f, 0f), new Vector3(70f, -5f, 0f), "shown with the kept corners");
            ToolkitScene.AreEqual(new Vector3(50f, -28f, 0f), m_Root.vertices[6], "the bar at its new width");
        }

        [Test]
        public void RemovalFreesTheSlotForTheNextRegistrationAndLeavesTheOthers()
        {
            m_Root = UIRootScene.MakeRoot(3);
            UISprite first = m_Root.AddSprite(new Rect(0f, 0f, 10f, 10f), m_Root.Atlas(0, 0, 10, 10), 0);
            UISprite second = m_Root.AddSprite(new Rect(100f, 0f, 10f, 10f), m_Root.Atlas(10, 0, 10, 10), 0);
            UISprite third = m_Root.AddSprite(new Rect(200f, 0f, 10f, 10f), m_Root.Atlas(20, 0, 10, 10), 0);

            m_Root.RemoveSprite(second);
            Assert.IsNull(m_Root.sprites[1]);
            ToolkitScene.QuadCollapsed(m_Root.vertices, 1, "removed");
            ToolkitScene.AreEqual(new Vector3(0f, 0f, 0f), m_Root.vertices[0], "first stays");
            ToolkitScene.AreEqual(new Vector3(200f, 0f, 0f), m_Root.vertices[8], "third stays");
            Assert.AreEqual(2, third.index);

            UISprite next = m_Root.AddSprite(new Rect(300f, 50f, 5f, 5f), m_Root.Atlas(30, 0, 5, 5), 3);
            Assert.AreEqual(1, next.index, "the lowest free slot");
            Assert.AreSame(next, m_Root.sprites[1]);
            ToolkitScene.QuadIs(m_Root.vertices, 1, new Vector3(300f, -50f, 3f), new Vector3(300f, -55f, 3f),
                                new Vector3(305f, -55f, 3f), new Vector3(305f, -50f, 3f), "reused slot");
            ToolkitScene.AreEqual(new Vector2(30f / 1024f, 1f - 5f / 512f), m_Root.uvs[5], "the new sprite's UVs");
            Assert.AreSame(first, m_Root.sprites[0]);

            // Removing the old sprite again leaves the slot's new owner alone.
            m_Root.RemoveSprite(second);
            Assert.AreSame(next, m_Root.sprites[1]);
            ToolkitScene.AreEqual(new Vector3(305f, -55f, 3f), m_Root.vertices[6], "the new owner's quad");
        }

        [Test]
        public void AFullManagerRefusesARegistrationAndChangesNothing()
        {
            m_Root = UIRootScene.MakeRoot(1);
            m_Root.AddSprite(new Rect(5f, 5f, 10f, 10f), m_Root.Atlas(0, 0, 10, 10), 0);
            ClearFlags();
            Vector3[] before = (Vector3[])m_Root.vertices.Clone();
            UISprite extra = new UISprite(50f, 50f, 10f, 10f, 0, m_Root.Atlas(0, 0, 10, 10));
            Assert.Throws<IndexOutOfRangeException>(() => m_Root.RegisterSprite(extra));
            Assert.IsNull(extra.manager);
            Assert.IsNull(extra.vertices);
            CollectionAssert.AreEqual(before, m_Root.vertices);
            Assert.IsFalse(m_Root.meshIsDirty || m_Root.vertsChanged || m_Root.uvsChanged || m_Root.colorsChanged);
        }

        [Test]
        public void AnEqualFrameUploadsNothingButTheSameColourDoes()
        {
            m_Root = UIRootScene.MakeRoot(1);
            UISprite sprite = m_Root.AddSprite(new Rect(0f, 0f, 10f, 10f), m_Root.Atlas(0, 0, 10, 10), 0);
            ClearFlags();
            sprite.uvFrame = m_Root.Atlas(0, 0, 10, 10);
            Assert.IsFalse(m_Root.uvsChanged || m_Root.meshIsDirty, "equal frame");
            sprite.color = Color.White;
            Assert.IsTrue(m_Root.colorsChanged && m_Root.meshIsDirty, "same colour");
            Assert.IsFalse(m_Root.uvsChanged);
        }

        [Test]
        public void ACentredSpriteTurnsAboutItsCentreAndAnotherAboutItsTopLeft()
        {
            m_Root = UIRootScene.MakeRoot(2);
            UISprite corner = m_Root.AddSprite(new Rect(100f, 100f, 20f, 10f), m_Root.Atlas(0, 0, 20, 10), 0);
            UISprite centred = new UISprite(300f, 100f, 20f, 10f, 0, m_Root.Atlas(0, 0, 20, 10));
            centred.originInCenter = true;
            m_Root.RegisterSprite(centred);
            ToolkitScene.QuadIs(m_Root.vertices, 1, new Vector3(290f, -95f, 0f), new Vector3(290f, -105f, 0f),
                                new Vector3(310f, -105f, 0f), new Vector3(310f, -95f, 0f), "centred on its position");

            // A quarter turn about z: (x, y) goes to (-y, x).
            corner.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
            corner.UpdateTransform();
            centred.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
            centred.UpdateTransform();
            ToolkitScene.QuadIs(m_Root.vertices, 0, new Vector3(100f, -100f, 0f), new Vector3(110f, -100f, 0f),
                                new Vector3(110f, -80f, 0f), new Vector3(100f, -80f, 0f), "about the top-left");
            ToolkitScene.QuadIs(m_Root.vertices, 1, new Vector3(295f, -110f, 0f), new Vector3(305f, -110f, 0f),
                                new Vector3(305f, -90f, 0f), new Vector3(295f, -90f, 0f), "about the centre");
        }

        [Test]
        public void TheUpdateUploadsTheArraysOncePerChange()
        {
            m_Root = UIRootScene.MakeRoot(2, 0, 0, true);
            UISprite sprite = m_Root.AddSprite(new Rect(10f, 20f, 30f, 40f), m_Root.Atlas(0, 0, 30, 40), 1);
            m_Root.Update();
            Assert.IsFalse(m_Root.meshIsDirty || m_Root.vertexCountChanged || m_Root.vertsChanged || m_Root.uvsChanged ||
                           m_Root.colorsChanged);
            Assert.AreEqual(8, m_Root.mesh.vertexCount);
            CollectionAssert.AreEqual(m_Root.triangles, m_Root.mesh.triangles);
            ToolkitScene.AreEqual(new Vector3(40f, -60f, 1f), m_Root.mesh.vertices[2], "full upload");
            ToolkitScene.AreEqual(m_Root.uvs[0], m_Root.mesh.uv[0], "UVs");
            Assert.IsTrue(m_Root.mesh.colors[3] == Color.White);

            sprite.transform.position = new Vector3(100f, -200f, 1f);
            sprite.UpdateTransform();
            sprite.color = new Color(0f, 0f, 1f, 1f);
            m_Root.Update();
            ToolkitScene.AreEqual(new Vector3(130f, -240f, 1f), m_Root.mesh.vertices[2], "moved");
            Assert.IsTrue(m_Root.mesh.colors[3] == new Color(0f, 0f, 1f, 1f), "recoloured");
            // The empty slot's collapsed quad sits at the origin.
            ToolkitScene.AreEqual(new Vector3(0f, -240f, 0f), m_Root.mesh.bounds.Min, "bounds follow");
            ToolkitScene.AreEqual(new Vector3(130f, 0f, 1f), m_Root.mesh.bounds.Max, "bounds follow");

            sprite.SetHidden(true);
            m_Root.Update();
            ToolkitScene.QuadCollapsed(m_Root.mesh.vertices, 0, "hidden in the mesh");
        }
    }
}
