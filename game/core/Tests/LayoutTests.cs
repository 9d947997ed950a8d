// The layout table and placement rules, the competition texts and the message relay by name.
using System;
using System.Collections.Generic;
using OrvikEngine;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class LayoutTests : GameCoreFixture
    {
        static void AssertRect(float x, float y, float width, float height, Rect actual, string what)
        {
            Assert.AreEqual(new[] { x, y, width, height }, new[] { actual.X, actual.Y, actual.Width, actual.Height }, what);
        }

        [Test]
        public void TableHoldsItsSeventeenEntries()
        {
            float[,] rects = {
                { 1, 914, 18, 50, 30 }, { 2, 497, 18, 20, 30 }, { 3, 929, 75, 50, 15 }, { 4, 864, 75, 50, 15 },
                { 8, 120, 0, 100, 50 }, { 9, 140, 310, 120, 30 }, { 10, 120, 0, 100, 50 }, { 11, 140, 310, 120, 30 },
                { 12, 668, 100, 258, 137 }, { 13, 249, 200, 526, 107 }, { 14, 800, 100, 107, 517 },
                { 15, 348, 600, 328, 68 }, { 16, 291, 600, 442, 68 }, { 17, 366, 561, 292, 107 },
            };
            for (int i = 0; i < rects.GetLength(0); ++i)
            {
                string name = "Entry" + rects[i, 0];
                Rect entry = (Rect)typeof(UILayout).GetField(name).GetValue(null);
                AssertRect(rects[i, 1], rects[i, 2], rects[i, 3], rects[i, 4], entry, name);
            }
            Assert.AreEqual(144.0f, UILayout.Entry5);
            Assert.AreEqual(381.27f, UILayout.Entry6);
            Assert.AreEqual(381.6f, UILayout.Entry7);
            Assert.AreEqual(17, typeof(UILayout).GetFields().Length - 2, "the entries beside the two screen sizes");
        }

        [Test]
        public void PlacementRules()
        {
            AssertRect(130, 162, 100, 30, UILayout.AttemptValueRect(2), "value row 2");
            AssertRect(25, 110, 32, 32, UILayout.AttemptIconRect(1), "icon row 1");
            AssertRect(34, 59, 14, 14, UILayout.AttemptMarkRect(0), "mark row 0");
            AssertRect(20, 144, 381.27f, 381.6f, UILayout.PanelRect(20), "panel");
            Assert.AreEqual(249.0f, UILayout.CentreX(526));
            Assert.AreEqual(334.0f, UILayout.CentreY(100));
            Assert.AreEqual(568.0f, UILayout.RightAlignX(100));
            Assert.AreEqual(618.0f, UILayout.RightAlignX2(100));
        }

        [Test]
        public void PointsTextListsPlayedEventsAndTheirSum()
        {
            GameSession.Instance.PlayerOnePoints = new List<float> { 812.5f, 700 };
            string nl = Environment.NewLine;
            Assert.AreEqual("Points" + nl + "812.5" + nl + "700" + nl + "-" + nl + "-" + nl + "-" + nl + "1512.5",
                            TextFormat.PointsTextOne());
            StringAssert.EndsWith(nl + "0", TextFormat.PointsTextTwo());
        }

        [Test]
        public void ProgrammeTextNamesTheFiveEvents()
        {
            GameSession.Instance.Programme = new List<EventEnum> { EventEnum.HundredMetres, EventEnum.Longjump,
                                                                   EventEnum.Shotput, EventEnum.Highjump,
                                                                   EventEnum.FourHundred };
            string[] lines = TextFormat.ProgrammeListText().Split(new[] { Environment.NewLine }, StringSplitOptions.None);
            Assert.AreEqual(7, lines.Length);
            Assert.AreEqual("2. " + PrefsConvert.EventDisplayName(EventEnum.Longjump), lines[2]);
            GameSession.Instance.Programme.RemoveAt(4);
            Assert.Throws<ArgumentOutOfRangeException>(() => TextFormat.ProgrammeListText());
        }

        [Test]
        public void RelaySendsTheMessageOfTheNamedObject()
        {
            HashSet<string> messages = new HashSet<string>();
            foreach (string name in new[] { "StepMarker", "BarFault", "BarPassTrigger", "BarContactTrigger" })
                Assert.IsTrue(messages.Add(NameMessageRelay.MessageFor(name)), name);
            Assert.IsFalse(messages.Contains(null));
            Assert.IsNull(NameMessageRelay.MessageFor("Athlete"));
            Assert.IsNull(NameMessageRelay.MessageFor(null));
        }
    }
}
