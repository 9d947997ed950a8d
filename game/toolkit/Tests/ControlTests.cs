// The touch controls driven through the UI root as a finger would drive them: buttons and toggles
// (frames shown per state, actions on release inside), knobs and sliders (values from touches,
// actions at every end) and progress bars (the bar cut to the value).
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    [TestFixture]
    public class ControlTests
    {
        UIRoot m_Root;
        int m_Finger;

        [SetUp]
        public void MakeRoot()
        {
            m_Root = UIRootScene.MakeRoot(12);
            m_Root.screenSize = new Vector2(1024f, 768f);
        }

        [TearDown]
        public void DestroyRoot()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
        }

        // A whole touch at toolkit positions: down at the first, moved through the rest, lifted at the
        // last; then a settling frame closes its slot.
        void Stroke(params Vector2[] path)
        {
            int finger = ++m_Finger;
            for (int i = 0; i < path.Length; ++i)
            {
                TouchPhase phase = i == 0 ? TouchPhase.Began : i == path.Length - 1 ? TouchPhase.Ended : TouchPhase.Moved;
                m_Root.ProcessToolkitTouch(finger, path[i], phase);
                m_Root.CloseUnseenTouches();
            }
            Settle();
        }

        // A frame with a finger over nothing: it closes the slots of lifted fingers (which may end
        // their controls once more), and its own slot closes calling nothing.
        void Settle()
        {
            Touch(++m_Finger, P(1020f, 764f), TouchPhase.Began);
        }

        void Touch(int finger, Vector2 at, TouchPhase phase)
        {
            m_Root.ProcessToolkitTouch(finger, at, phase);
            m_Root.CloseUnseenTouches();
        }

        Vector2 UVsTopLeft(UISprite sprite)
        {
            return m_Root.uvs[sprite.vertexIndices.uv.topLeft];
        }

        static Vector2 P(float x, float y)
        {
            return new Vector2(x, y);
        }

        [Test]
        public void AButtonFiresOnlyOnReleaseInsideAndShowsItsHighlightedFrameWhilePressed()
        {
            GUISpriteButton button = m_Root.AddButton(new Rect(100f, 100f, 80f, 40f), 1, m_Root.Atlas(0, 0, 80, 40));
            int fired = 0;
            button.action = b => { Assert.AreSame(button, b); ++fired; };
            Vector2 normal = UVsTopLeft(button);

            m_Root.uvsChanged = false;
            Touch(1, P(120f, 120f), TouchPhase.Began);
            Assert.IsTrue(button.highlighted);
            Assert.IsFalse(m_Root.uvsChanged, "no highlighted frame: the same image, nothing uploaded");
            Touch(1, P(121f, 120f), TouchPhase.Ended);
            Assert.AreEqual(1, fired);
            Settle();

            button.highlightedUVframe = m_Root.Atlas(0, 64, 80, 40);
            Touch(2, P(120f, 120f), TouchPhase.Began);
            ToolkitScene.AreEqual(new Vector2(0f, 1f - 64f / 512f), UVsTopLeft(button), "highlighted frame");
            Touch(2, P(500f, 500f), TouchPhase.Moved);
            ToolkitScene.AreEqual(normal, UVsTopLeft(button), "normal again off the button");
            Touch(2, P(500f, 500f), TouchPhase.Ended);
            Assert.AreEqual(1, fired, "released outside");

            button.action = null;
            Stroke(P(120f, 120f), P(120f, 120f));
            Assert.IsFalse(button.highlighted, "no action: nothing to call");
        }

        [Test]
        public void AMovedButtonIsTouchedWhereItIsNow()
        {
            GUISpriteButton button = m_Root.AddButton(new Rect(100f, 100f, 50f, 50f), 1, m_Root.Atlas(0, 0, 50, 50));
            Assert.AreSame(button, m_Root.TouchableAt(P(120f, 120f)));
            button.transform.position = new Vector3(400f, -300f, 1f);
            button.UpdateTransform();
            Assert.IsNull(m_Root.TouchableAt(P(120f, 120f)));
            Assert.AreSame(button, m_Root.TouchableAt(P(420f, 320f)));

            button.normalTouchOffsets = new GUIEdgeOffsets(10, 10, 10, 10);
            button.transform.position = new Vector3(5f, -5f, 1f);
            button.UpdateTransform();
            ToolkitScene.AreEqual(new Rect(0f, 0f, 70f, 70f), button.touchFrame, "clamped at 0, grown by 20");
        }

        [Test]
        public void AToggleFlipsOnReleaseInsideAndShowsItsSelectedFrame()
        {
            UVRect normal = m_Root.Atlas(0, 0, 32, 32), selectedFrame = m_Root.Atlas(32, 0, 32, 32), lit = m_Root.Atlas(64, 0, 32, 32);
            GUISpriteToggleButton toggle = new GUISpriteToggleButton(200f, 200f, 32f, 32f, 1, normal, selectedFrame, lit);
            m_Root.AddTouchable(toggle);
            List<bool> states = new List<bool>();
            toggle.action = (t, state) => { Assert.AreSame(toggle, t); states.Add(state); };

            Stroke(P(210f, 210f), P(600f, 600f), P(600f, 600f));
            Assert.IsFalse(toggle.selected, "released outside");
            CollectionAssert.IsEmpty(states);
            Assert.IsTrue(toggle.uvFrame == normal);

            Stroke(P(210f, 210f), P(212f, 212f));
            Assert.IsTrue(toggle.selected);
            Assert.IsTrue(toggle.uvFrame == selectedFrame, "selected frame after the release");
            Stroke(P(210f, 210f), P(212f, 212f));
            CollectionAssert.AreEqual(new[] { true, false }, states);
            Assert.IsTrue(toggle.uvFrame == normal);

            // Selected while highlighted: the selected frame at once; the lit one only with the next highlight.
            Touch(9, P(210f, 210f), TouchPhase.Began);
            Assert.IsTrue(toggle.uvFrame == lit);
            toggle.selected = true;
            Assert.IsTrue(toggle.uvFrame == selectedFrame);
            toggle.highlighted = true;
            Assert.IsTrue(toggle.uvFrame == selectedFrame, "no highlight change");
            toggle.highlighted = false;
            toggle.highlighted = true;
            Assert.IsTrue(toggle.uvFrame == lit);
        }

        [Test]
        public void AKnobTurnsClockwiseFromTheTopTowardsTheTouch()
        {
            List<float> values = new List<float>();
            GUIKnob knob = new GUIKnob(300f, 300f, 100f, 100f, 1, m_Root.Atlas(0, 0, 100, 100), (k, v) => values.Add(v));
            m_Root.AddTouchable(knob);
            ToolkitScene.AreEqual(new Rect(250f, 250f, 100f, 100f), knob.touchFrame, "centred on its position");

            // Touch position, value.
            float[][] cases = { new float[] { 340, 300, 0.25f }, new float[] { 300, 340, 0.5f },
                                new float[] { 260, 300, 0.75f }, new float[] { 300, 260, 1f },
                                new float[] { 340, 260, 0.125f } };
            foreach (float[] c in cases)
            {
                values.Clear();
                Stroke(P(c[0], c[1]), P(c[0], c[1]));
                Assert.AreEqual(c[2], knob.value, 1e-4f, "touch at " + c[0] + ", " + c[1]);
                // At the lift inside, and once more when the settling frame closes the slot.
                Assert.AreEqual(2, values.Count, "the action at the ends only");
                Assert.AreEqual(c[2], values[0], 1e-4f);
                Assert.AreEqual(c[2], values[1], 1e-4f);
            }
            Assert.IsFalse(knob.highlighted);

            knob.value = 0.25f;
            ToolkitScene.AreEqual(new Vector3(350f, -250f, 1f), m_Root.vertices[knob.vertexIndices.vertex.topLeft],
                                  "a quarter turn clockwise about the centre: the top-left corner goes to the top right");
            knob.value = 7f;
            Assert.AreEqual(1f, knob.value, "clamped");
        }

        [Test]
        public void AKnobCallsItsActionWhileDraggingWhenContinuousAndAtEveryEnd()
        {
            List<float> values = new List<float>();
            GUIKnob knob = new GUIKnob(300f, 300f, 100f, 100f, 1, m_Root.Atlas(0, 0, 100, 100), (k, v) => values.Add(v));
            knob.continuous = true;
            m_Root.AddTouchable(knob);
            Touch(1, P(340f, 300f), TouchPhase.Began);
            Touch(1, P(300f, 340f), TouchPhase.Moved);
            Touch(1, P(600f, 600f), TouchPhase.Moved);
            Assert.AreEqual(3, values.Count, "began, moved, then ended outside");
            Assert.AreEqual(0.5f, values[2], 1e-4f);
            Touch(1, P(600f, 600f), TouchPhase.Ended);
            Touch(2, P(700f, 700f), TouchPhase.Began);
            Assert.AreEqual(3, values.Count, "nothing more: the finger already left");

            // Lifted on the knob: ended inside, then once more when the slot closes.
            Touch(3, P(300f, 340f), TouchPhase.Began);
            Touch(3, P(300f, 340f), TouchPhase.Ended);
            Touch(4, P(700f, 700f), TouchPhase.Began);
            Assert.AreEqual(3 + 3, values.Count);
        }

        [Test]
        public void ASliderPutsItsThumbAlongTheTrackAndStopsItAtTheFarEnd()
        {
            UISprite thumb = m_Root.AddSprite(new Rect(100f, 50f, 20f, 20f), m_Root.Atlas(0, 0, 20, 20), 0);
            List<float> values = new List<float>();
            GUISlider slider = new GUISlider(100f, 50f, 200f, 20f, 1, m_Root.Atlas(0, 32, 200, 20), thumb, (s, v) => values.Add(v));
            m_Root.AddTouchable(slider);
            Assert.AreSame(slider.transform, thumb.transform.parent);

            // Value, thumb x.
            float[][] cases = { new float[] { 0.5f, 200 }, new float[] { 0.95f, 280 }, new float[] { 1f, 280 },
                                new float[] { 0f, 100 }, new float[] { -3f, 100 } };
            foreach (float[] c in cases)
            {
                slider.value = c[0];
                Assert.AreEqual(c[1], thumb.transform.position.x, 1e-3f, "value " + c[0]);
                Assert.AreEqual(c[1], m_Root.vertices[thumb.vertexIndices.vertex.topLeft].x, 1e-3f, "the thumb's quad");
            }
            CollectionAssert.IsEmpty(values, "setting the value calls nothing");

            Stroke(P(150f, 60f), P(250f, 60f), P(900f, 60f), P(900f, 60f));
            Assert.AreEqual(0.75f, slider.value, 1e-4f, "from the last touch on it");
            CollectionAssert.AreEqual(new[] { 0.75f }, values, "once, at the end outside; nothing when the slot closes");
            Assert.IsFalse(slider.highlighted);

            // Moved after its first hit test, a slider keeps its old touch rectangle.
            slider.transform.position = new Vector3(500f, -400f, 1f);
            slider.UpdateTransform();
            Assert.AreSame(slider, m_Root.TouchableAt(P(150f, 60f)));
        }

        [Test]
        public void AVerticalSliderCountsFromItsTop()
        {
            UISprite thumb = m_Root.AddSprite(new Rect(50f, 100f, 20f, 20f), m_Root.Atlas(0, 0, 20, 20), 0);
            GUISlider slider = new GUISlider(50f, 100f, 20f, 200f, 1, m_Root.Atlas(0, 32, 20, 200), thumb,
                                             GUISlider.Layout.Vertical, (s, v) => { });
            m_Root.AddTouchable(slider);
            Assert.AreEqual(-280f, slider.minEdge);
            Assert.AreEqual(-100f, slider.maxEdge);
            Stroke(P(60f, 150f), P(60f, 150f));
            Assert.AreEqual(0.25f, slider.value, 1e-4f);
            Assert.AreEqual(-150f, thumb.transform.position.y, 1e-3f, "pixel y 150");
            slider.value = 1f;
            Assert.AreEqual(-280f, thumb.transform.position.y, 1e-3f, "stops its own height before the end");
        }

        [Test]
        public void AProgressBarCutsItsBarToTheValue()
        {
            UISprite bar = m_Root.AddSprite(new Rect(20f, 30f, 200f, 10f), m_Root.Atlas(0, 0, 200, 10), 0);
            UIProgressBar progress = new UIProgressBar(20f, 30f, 200f, 10f, 1, m_Root.Atlas(0, 16, 200, 10), bar);
            m_Root.RegisterSprite(progress);
            Vector3[] v = m_Root.vertices;
            int barRight = bar.vertexIndices.vertex.topRight;

            progress.SetValue(0f);
            Assert.AreEqual(220f, v[barRight].x, 1e-3f, "value 0 already: still full width");
            progress.SetValue(1f);
            Assert.AreEqual(220f, v[barRight].x, 1e-3f, "full");
            progress.SetValue(0.5f);
            Assert.AreEqual(120f, v[barRight].x, 1e-3f, "halved from the right");
            Assert.AreEqual(20f, v[bar.vertexIndices.vertex.topLeft].x, 1e-3f, "left edge kept");
            progress.SetValue(1.5f);
            Assert.AreEqual(1f, progress.value, "clamped");

            // Hiding the background leaves the bar; a hidden bar keeps its new width for later.
            progress.SetHidden(true);
            Assert.AreEqual(220f, v[barRight].x, 1e-3f);
            bar.SetHidden(true);
            progress.SetValue(0.25f);
            Assert.AreEqual(0f, v[barRight].x, 1e-3f, "stays collapsed");
            bar.SetHidden(false);
            Assert.AreEqual(70f, v[barRight].x, 1e-3f, "shown at the new width");

            // The bar object is a child: it moves along, its quad only after its own update.
            progress.transform.position = new Vector3(120f, -30f, 1f);
            Assert.AreEqual(120f, bar.transform.position.x, 1e-3f);
            Assert.AreEqual(70f, v[barRight].x, 1e-3f, "quad not yet moved");
            bar.UpdateTransform();
            Assert.AreEqual(170f, v[barRight].x, 1e-3f);
        }

        [Test]
        public void AProgressBarCanCutItsImageWithItsWidth()
        {
            UISprite bar = m_Root.AddSprite(new Rect(0f, 0f, 256f, 8f), m_Root.Atlas(256, 0, 256, 8), 0);
            UIProgressBar progress = new UIProgressBar(0f, 0f, 256f, 8f, 1, m_Root.Atlas(0, 16, 256, 8), bar);
            progress.resizeTextureOnChange = true;
            m_Root.RegisterSprite(progress);
            progress.SetValue(0.5f);
            ToolkitScene.AreEqual(new Vector2(0.25f, bar.uvFrame.lowerLeftUV.y), bar.uvFrame.lowerLeftUV, "same corner");
            Assert.AreEqual(0.125f, bar.uvFrame.uvDimensions.x, 1e-6f, "half the image");
            Assert.AreEqual(0.375f, m_Root.uvs[bar.vertexIndices.uv.bottomRight].x, 1e-6f);
        }
    }
}
