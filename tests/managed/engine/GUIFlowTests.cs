// The automatic layout: options and entries measured on their own, groups measured and placed by
// hand, and whole GUI passes that record in the layout event and replay in the others.
using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIFlowTests
    {
        const BindingFlags kField = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;
        const int kBehaviour = 4242;

        static GUIStyle Empty
        {
            get { return new GUIFlowEntry(0, 0, 0, 0, null).style; }
        }

        // A style with a native record, given margins and padding (left, right, top, bottom).
        static GUIStyle MakeStyle(int[] margin = null, int[] padding = null, float fixedWidth = 0,
                                  float fixedHeight = 0, bool stretchWidth = true, bool stretchHeight = false)
        {
            Type access = typeof(GUIFlow).Assembly.GetType("OrvikEngine.GUIFlowStyle");
            GUIStyle style = (GUIStyle)access.GetMethod("NewStyle", BindingFlags.Static | BindingFlags.NonPublic)
                                 .Invoke(null, null);
            if (margin != null)
                style.marginInsets = new GUIEdgeInsets(margin[0], margin[1], margin[2], margin[3]);
            if (padding != null)
                style.paddingInsets = new GUIEdgeInsets(padding[0], padding[1], padding[2], padding[3]);
            style.forcedWidth = fixedWidth;
            style.forcedHeight = fixedHeight;
            style.growWidth = stretchWidth;
            style.growHeight = stretchHeight;
            return style;
        }

        // The layout's selected cache.
        static GUIFlowCache Current
        {
            get { return (GUIFlowCache)GUIPassTests.StaticField(typeof(GUIFlowUtility), "current"); }
        }

        static void SetField(GUIStyle style, string name, object value)
        {
            typeof(GUIStyle).GetField(name, kField).SetValue(style, value);
        }

        // Left, right, top, bottom.
        static int[] Insets(GUIEdgeInsets insets)
        {
            int[] values = new int[4];
            string[] names = { "m_Left", "m_Right", "m_Top", "m_Bottom" };
            for (int i = 0; i < 4; ++i)
                values[i] = (int)typeof(GUIEdgeInsets).GetField(names[i], kField).GetValue(insets);
            return values;
        }

        static int[] Four(int value)
        {
            return new[] { value, value, value, value };
        }

        static GUIFlowGroup Row(GUIStyle style = null)
        {
            GUIFlowGroup row = new GUIFlowGroup(style ?? Empty, null);
            row.isVertical = false;
            return row;
        }

        static void LayOut(GUIFlowGroup group, float x, float width, float y = 0, float height = 100)
        {
            group.MeasureWidth();
            group.PlaceHorizontal(x, width);
            group.MeasureHeight();
            group.PlaceVertical(y, height);
        }

        // One GUI pass of a behaviour that uses automatic layout.
        static void Pass(EventType kind, Action body, int behaviour = kBehaviour)
        {
            IDList list = GUIPassTests.WindowsList();
            GUIPassTests.Call(typeof(GUIUtility), "BeginGUI", new Event { storedKind = kind }, 0, behaviour, true, list);
            try
            {
                body();
            }
            finally
            {
                GUIPassTests.Call(typeof(GUIUtility), "EndGUI", true, false, list);
            }
        }

        // The layout event, then the same calls replayed in a paint event; the rects of the replay.
        static List<Rect> Frame(Func<List<Rect>, Action> makeBody)
        {
            Pass(EventType.Measure, makeBody(new List<Rect>()));
            List<Rect> rects = new List<Rect>();
            Pass(EventType.Paint, makeBody(rects));
            return rects;
        }

        static void AreEqual(Rect expected, Rect actual, string message = "")
        {
            Assert.AreEqual(new[] { expected.X, expected.Y, expected.Width, expected.Height },
                            new[] { actual.X, actual.Y, actual.Width, actual.Height }, message);
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
        }

        [Test]
        public void EachBehaviourAndEachWindowKeepsItsOwnCache()
        {
            // IDs no other test uses: the tables live for the run.
            Func<int, bool, object> select = (id, isWindow) => GUIPassTests.Call(typeof(GUIFlowUtility), "SelectCache", id, isWindow);
            object behaviour = select(-7001, false);
            Assert.IsNotNull(behaviour);
            Assert.AreSame(behaviour, select(-7001, false), "the same behaviour finds its cache again");
            object window = select(-7001, true);
            Assert.AreNotSame(behaviour, window, "a window of the same ID has a cache of its own");
            Assert.AreSame(window, select(-7001, true));
            Assert.AreNotSame(behaviour, select(-7002, false), "another behaviour, another cache");
        }

        [Test]
        public void OptionsApplyInOrderThenMaximaBelowMinimaAreRaised()
        {
            var cases = new[] {
                new { name = "at least 50, then at most 20", min = 0f, max = 0f,
                      options = new[] { GUIFlow.WidthAtLeast(50), GUIFlow.WidthAtMost(20) }, minWidth = 20f, maxWidth = 20f, stretch = 0 },
                new { name = "at most 20, then at least 50", min = 0f, max = 0f,
                      options = new[] { GUIFlow.WidthAtMost(20), GUIFlow.WidthAtLeast(50) }, minWidth = 50f, maxWidth = 50f, stretch = 0 },
                new { name = "null options", min = 10f, max = 5f, options = (GUIFlowOption[])null, minWidth = 10f, maxWidth = 5f, stretch = 1 },
                new { name = "no options", min = 10f, max = 5f, options = new GUIFlowOption[0], minWidth = 10f, maxWidth = 10f, stretch = 1 },
                new { name = "a maximum of 0 is none", min = 10f, max = 0f, options = new GUIFlowOption[0], minWidth = 10f, maxWidth = 0f, stretch = 1 },
                new { name = "exactly 30", min = 1f, max = 90f, options = new[] { GUIFlow.WidthExactly(30) }, minWidth = 30f, maxWidth = 30f, stretch = 0 },
                new { name = "at least keeps the stretch", min = 0f, max = 0f, options = new[] { GUIFlow.WidthAtLeast(5) }, minWidth = 5f, maxWidth = 5f, stretch = 1 },
                new { name = "stretch off", min = 0f, max = 0f, options = new[] { GUIFlow.StretchWidth(false) }, minWidth = 0f, maxWidth = 0f, stretch = 0 },
                new { name = "unnamed kinds are skipped", min = 3f, max = 4f,
                      options = new[] { new GUIFlowOption((GUIFlowOptionKind)9, "anything"), new GUIFlowOption(GUIFlowOptionKind.GroupSpacing, 7) },
                      minWidth = 3f, maxWidth = 4f, stretch = 1 },
            };
            foreach (var c in cases)
            {
                GUIFlowEntry entry = new GUIFlowEntry(c.min, c.max, 0, 0, Empty, c.options);
                Assert.AreEqual(new[] { c.minWidth, c.maxWidth }, new[] { entry.minWidth, entry.maxWidth }, c.name);
                Assert.AreEqual(c.stretch, entry.widthStretch, c.name);
            }

            GUIFlowEntry tall = new GUIFlowEntry(0, 0, 0, 0, Empty, new[] { GUIFlow.HeightAtLeast(40), GUIFlow.StretchHeight(true) });
            Assert.AreEqual(new[] { 40f, 40f }, new[] { tall.minHeight, tall.maxHeight });
            Assert.AreEqual(1, tall.heightStretch);
            GUIFlowEntry capped = new GUIFlowEntry(0, 0, 60, 0, Empty, new[] { GUIFlow.HeightAtMost(20) });
            Assert.AreEqual(new[] { 20f, 20f }, new[] { capped.minHeight, capped.maxHeight });
        }

        [Test]
        public void BadOptionsRaiseAfterTheOnesBeforeThemApplied()
        {
            GUIFlowEntry entry = new GUIFlowEntry(0, 0, 0, 0, Empty);
            GUIFlowOption[] wrongBox = { GUIFlow.WidthAtLeast(7), new GUIFlowOption(GUIFlowOptionKind.WidthFixed, 30) };
            Assert.Throws<InvalidCastException>(delegate { entry.ApplyOptions(wrongBox); });
            Assert.AreEqual(7f, entry.minWidth);
            Assert.Throws<InvalidCastException>(delegate {
                entry.ApplyOptions(new[] { new GUIFlowOption(GUIFlowOptionKind.HeightStretch, 1f) });
            });
            Assert.Throws<InvalidCastException>(delegate {
                new GUIFlowGroup(Empty, new[] { new GUIFlowOption(GUIFlowOptionKind.GroupSpacing, 2f) });
            });
            Assert.Throws<NullReferenceException>(delegate { entry.ApplyOptions(new GUIFlowOption[] { null }); });
        }

        [Test]
        public void StylesDecideStretchUnlessTheirSizeIsFixed()
        {
            GUIFlowEntry fixedWide = new GUIFlowEntry(0, 0, 0, 0, MakeStyle(fixedWidth: 30, stretchWidth: true, stretchHeight: true));
            Assert.AreEqual(0, fixedWide.widthStretch);
            Assert.AreEqual(1, fixedWide.heightStretch);
            GUIFlowEntry plain = new GUIFlowEntry(0, 0, 0, 0, null);
            Assert.AreSame(Empty, plain.style, "a missing style is the shared empty style");
            Assert.AreEqual(new[] { 1, 0 }, new[] { plain.widthStretch, plain.heightStretch });
            Assert.AreEqual(0, new GUIFlowEntry(0, 0, 0, 0, GUIFlowUtility.GapStyle()).widthStretch);

            GUIFlowGroup fixedGroup = new GUIFlowGroup(MakeStyle(fixedWidth: 30), null);
            fixedGroup.Add(new GUIFlowEntry(100, 200, 5, 5, Empty));
            fixedGroup.MeasureWidth();
            Assert.AreEqual(new[] { 30f, 30f }, new[] { fixedGroup.minWidth, fixedGroup.maxWidth });
            Assert.AreEqual(0, fixedGroup.widthStretch);
        }

        [Test]
        public void SpecialEntriesMeasureTheirHeightAtThePlacedWidth()
        {
            GUIFlowAspectEntry aspect = new GUIFlowAspectEntry(2, null);
            aspect.PlaceHorizontal(0, 200);
            aspect.MeasureHeight();
            Assert.AreEqual(new[] { 100f, 100f }, new[] { aspect.minHeight, aspect.maxHeight });

            GUIControlContent content = new GUIControlContent("");
            GUIFlowSizedEntry sized = new GUIFlowSizedEntry(MakeStyle(fixedWidth: 30), content, new[] { GUIFlow.HeightAtLeast(40) });
            content.text = "changed after recording";
            Assert.AreEqual("", sized.content.text, "the entry keeps its own copy");
            sized.MeasureWidth();
            Assert.AreEqual(new[] { 30f, 30f }, new[] { sized.minWidth, sized.maxWidth }, "the style's width range");
            foreach (float width in new[] { 8f, 50f, 500f })
            {
                sized.PlaceHorizontal(0, width);
                sized.MeasureHeight();
                Assert.AreEqual(new[] { 40f, 40f }, new[] { sized.minHeight, sized.maxHeight }, "width " + width);
            }
        }

        [Test]
        public void GridsSizeTheirCellsWithTheLargerFacingMargins()
        {
            GUIControlContent[] five = { new GUIControlContent(""), new GUIControlContent(""), new GUIControlContent(""),
                                         new GUIControlContent(""), new GUIControlContent("") };
            GUIFlowGridEntry fixedCells = new GUIFlowGridEntry(five, 2, MakeStyle(new[] { 4, 6, 2, 2 }, fixedWidth: 30, fixedHeight: 20), null);
            Assert.AreEqual(3, fixedCells.RowCount);
            Assert.AreEqual(new[] { 2 * 30f + 6, 2 * 30f + 6, 3 * 20f + 2 * 2, 3 * 20f + 2 * 2 },
                            new[] { fixedCells.minWidth, fixedCells.maxWidth, fixedCells.minHeight, fixedCells.maxHeight });

            GUIStyle imageOnly = MakeStyle(new[] { 4, 6, 2, 2 }, Four(4));
            imageOnly.imagePlacement = (GUIImagePlacement)2;
            typeof(GUIStyle).GetMethod("Internal_ApplyToCache", kField).Invoke(imageOnly, null);
            GUIFlowGridEntry measured = new GUIFlowGridEntry(five, 2, imageOnly, null);
            Assert.AreEqual(8f, measured.minCellWidth, "no image measures the padding alone");
            Assert.AreEqual(2 * 8f + 6, measured.minWidth);

            GUIFlowGridEntry fromOptions = new GUIFlowGridEntry(five, 2, MakeStyle(new[] { 4, 6, 2, 2 }, fixedHeight: 20),
                                                                new[] { GUIFlow.WidthExactly(106) });
            Assert.AreEqual(new[] { 50f, 50f }, new[] { fromOptions.minCellWidth, fromOptions.maxCellWidth });

            GUIFlowGridEntry none = new GUIFlowGridEntry(new GUIControlContent[0], 2, MakeStyle(fixedWidth: 30),
                                                         new[] { GUIFlow.WidthExactly(12) });
            Assert.AreEqual(new[] { 12f, 12f, 0f }, new[] { none.minWidth, none.maxWidth, none.minHeight });
        }

        [Test]
        public void RowsAddInnerGapsAndMoveSharedMarginsOutUnlessStyled()
        {
            GUIStyle button = MakeStyle(Four(4), stretchWidth: false);
            foreach (bool boxed in new[] { false, true })
            {
                GUIFlowGroup row = Row(boxed ? MakeStyle(padding: Four(2)) : null);
                foreach (float width in new[] { 10f, 20f, 30f })
                    row.Add(new GUIFlowEntry(width, width, 15, 15, button));
                row.MeasureWidth();
                Assert.AreEqual(60f + 8f, row.contentMinWidth, boxed ? "boxed" : "unstyled");
                if (boxed)
                {
                    Assert.AreEqual(68f + 8f, row.minWidth, "padding 2 under margins 4 counts 4 a side");
                    Assert.AreEqual(new[] { 0, 0, 0, 0 }, Insets(row.ownMargin));
                }
                else
                {
                    Assert.AreEqual(68f, row.minWidth);
                    Assert.AreEqual(new[] { 4, 4, 0, 0 }, Insets(row.ownMargin));
                }
                row.PlaceHorizontal(100, row.minWidth);
                float first = boxed ? 104 : 100;
                Assert.AreEqual(new[] { first, first + 14, first + 38 }, new[] { row.entries[0].rect.X, row.entries[1].rect.X, row.entries[2].rect.X });
            }
        }

        // A column of two rows: 30 x 10 and 50 x 20 beside each other, then 100 x 15, every entry
        // with margins 4 and no stretch. Along a row the widths add up with the larger facing margin
        // and the row's spacing between them; across it the tallest entry counts with its margins.
        // Down the column the row heights add up the same way; across it the widest row counts.
        // An unstyled column hands the margins its children share out as its own; a styled one
        // keeps them inside, under its padding where that is larger.
        [Test]
        public void NestedGroupsAddUpAlongTheirAxisAndTakeTheLargestAcrossIt()
        {
            GUIStyle button = MakeStyle(Four(4), stretchWidth: false);
            var cases = new[] {
                new { name = "unstyled", padding = -1, rowSpacing = 0, columnSpacing = 0,
                      width = 100f, height = 55f, margin = Four(4) },
                new { name = "unstyled, spaced", padding = -1, rowSpacing = 20, columnSpacing = 6,
                      width = 30f + 50 + 4 + 20, height = 28f + 4 + 23 + 6, margin = Four(4) },
                new { name = "box under the margins", padding = 2, rowSpacing = 0, columnSpacing = 0,
                      width = 100f + 8, height = 55f + 8, margin = Four(0) },
                new { name = "box over the margins, spaced", padding = 6, rowSpacing = 20, columnSpacing = 6,
                      width = 104f + 12, height = 61f + 12, margin = Four(0) },
            };
            foreach (var c in cases)
            {
                GUIFlowGroup rowA = Row(null);
                rowA.spacing = c.rowSpacing;
                rowA.Add(new GUIFlowEntry(30, 30, 10, 10, button));
                rowA.Add(new GUIFlowEntry(50, 50, 20, 20, button));
                GUIFlowGroup rowB = Row(null);
                rowB.Add(new GUIFlowEntry(100, 100, 15, 15, button));
                GUIFlowGroup column = new GUIFlowGroup(c.padding < 0 ? Empty : MakeStyle(padding: Four(c.padding)), null);
                column.spacing = c.columnSpacing;
                column.Add(rowA);
                column.Add(rowB);

                column.MeasureWidth();
                column.MeasureHeight();
                Assert.AreEqual(new[] { 30f + 50 + 4 + c.rowSpacing, 28f }, new[] { rowA.minWidth, rowA.minHeight }, c.name);
                Assert.AreEqual(new[] { 100f, 23f }, new[] { rowB.minWidth, rowB.minHeight }, c.name);
                Assert.AreEqual(new[] { c.width, c.width, c.height, c.height },
                                new[] { column.minWidth, column.maxWidth, column.minHeight, column.maxHeight }, c.name);
                Assert.AreEqual(c.margin, Insets(column.ownMargin), c.name);
            }
        }

        [Test]
        public void NestedGroupsPlaceTheirEntriesInsidePaddingMarginsAndSpacing()
        {
            GUIStyle button = MakeStyle(Four(4), stretchWidth: false);
            GUIFlowGroup rowA = Row(null);
            rowA.spacing = 20;
            rowA.Add(new GUIFlowEntry(30, 30, 10, 10, button));
            rowA.Add(new GUIFlowEntry(50, 50, 20, 20, button));
            GUIFlowGroup rowB = Row(null);
            rowB.Add(new GUIFlowEntry(100, 100, 15, 15, button));
            GUIFlowGroup column = new GUIFlowGroup();
            column.spacing = 6;
            column.Add(rowA);
            column.Add(rowB);
            GUIFlowGroup box = new GUIFlowGroup(MakeStyle(padding: Four(6)), null);
            box.Add(column);
            box.MeasureWidth();
            box.PlaceHorizontal(0, box.minWidth);
            box.MeasureHeight();
            box.PlaceVertical(0, box.minHeight);

            // The padding (6, over the rows' shared margin 4) insets the column; the second row
            // starts below the first's 28, the spacing 6 and the facing margin 4.
            AreEqual(new Rect(6, 6, 104, 61), column.rect);
            AreEqual(new Rect(6, 6, 104, 28), rowA.rect);
            AreEqual(new Rect(6, 44, 104, 23), rowB.rect);
            // Along a row: the spacing 20 and the facing margin 4 between the entries; across it the
            // entries keep their heights at the row's top margin.
            AreEqual(new Rect(6, 6, 30, 10), rowA.entries[0].rect);
            AreEqual(new Rect(60, 6, 50, 20), rowA.entries[1].rect);
            AreEqual(new Rect(6, 44, 100, 15), rowB.entries[0].rect);
        }

        [Test]
        public void ColumnsPlaceChildrenByTheirOwnMargins()
        {
            GUIFlowGroup column = new GUIFlowGroup();
            column.Add(new GUIFlowEntry(10, 50, 10, 10, MakeStyle(new[] { 4, 0, 0, 0 })));
            column.Add(new GUIFlowEntry(10, 50, 10, 10, MakeStyle(new[] { 10, 0, 0, 0 }, stretchWidth: false)));
            LayOut(column, 0, 200);
            Assert.AreEqual(4, Insets(column.ownMargin)[0]);
            Assert.AreEqual(6f, column.entries[1].rect.X - column.entries[0].rect.X);
            Assert.AreEqual(200f, column.entries[0].rect.Width, "a stretching entry takes the whole width");
            Assert.AreEqual(50f, column.entries[1].rect.Width, "another keeps to its range");
        }

        [Test]
        public void PlacedPositionsAreRoundedHalfToEvenWhileTheRunningXIsNot()
        {
            GUIFlowGroup row = Row();
            for (int i = 0; i < 3; ++i)
                row.Add(new GUIFlowEntry(0, 0, 10, 10, Empty, new[] { GUIFlow.WidthExactly(33.4f) }));
            LayOut(row, 0, 100.2f);
            Assert.AreEqual(new[] { 0f, 33f, 67f }, new[] { row.entries[0].rect.X, row.entries[1].rect.X, row.entries[2].rect.X });
            Assert.AreEqual(33f, row.entries[2].rect.Width);

            GUIFlowGroup halves = Row();
            for (int i = 0; i < 3; ++i)
                halves.Add(new GUIFlowEntry(0, 0, 10, 10, Empty, new[] { GUIFlow.WidthExactly(2.5f) }));
            LayOut(halves, 0, 7.5f);
            Assert.AreEqual(new[] { 0f, 2f, 5f }, new[] { halves.entries[0].rect.X, halves.entries[1].rect.X, halves.entries[2].rect.X });
            Assert.AreEqual(new[] { 2f, 2f }, new[] { halves.entries[0].rect.Width, halves.entries[1].rect.Width });
        }

        [Test]
        public void SpareRoomGoesByStretchWeight()
        {
            GUIFlowOption flexible = new GUIFlowOption(GUIFlowOptionKind.WidthStretch, 10000); // as AddFlexibleSpace makes it
            GUIFlowGroup row = Row();
            row.Add(new GUIFlowEntry(50, 50, 10, 10, Empty));
            row.Add(new GUIFlowEntry(0, 0, 0, 0, GUIFlowUtility.GapStyle(), new[] { flexible }));
            LayOut(row, 0, 50 + 20002);
            Assert.AreEqual(52f, row.entries[0].rect.Width, "1/10001 of the spare room");
            AreEqual(new Rect(52, 0, 20000, 0), row.entries[1].rect, "10000/10001 of it");

            GUIFlowGroup centred = Row();
            centred.Add(new GUIFlowEntry(0, 0, 0, 0, GUIFlowUtility.GapStyle(), new[] { flexible }));
            centred.Add(new GUIFlowEntry(50, 50, 10, 10, Empty, new[] { GUIFlow.StretchWidth(false) }));
            centred.Add(new GUIFlowEntry(0, 0, 0, 0, GUIFlowUtility.GapStyle(), new[] { flexible }));
            LayOut(centred, 0, 20050);
            Assert.AreEqual(new[] { 10000f, 50f, 10000f }, new[] { centred.entries[0].rect.Width, centred.entries[1].rect.Width, centred.entries[2].rect.Width });
            Assert.AreEqual(10000f, centred.entries[1].rect.X);

            GUIFlowGroup between = Row();
            between.Add(new GUIFlowEntry(10, 30, 10, 10, Empty, new[] { GUIFlow.StretchWidth(false) }));
            between.Add(new GUIFlowEntry(20, 60, 10, 10, Empty, new[] { GUIFlow.StretchWidth(false) }));
            LayOut(between, 0, 60);
            Assert.AreEqual(new[] { 20f, 40f }, new[] { between.entries[0].rect.Width, between.entries[1].rect.Width },
                            "between minimum and maximum every entry takes the same fraction of its range");
        }

        [Test]
        public void GroupsOnlyOfGapsAndEmptyGroups()
        {
            GUIFlowGroup gaps = Row();
            gaps.spacing = 3;
            gaps.Add(new GUIFlowEntry(10, 10, 0, 0, GUIFlowUtility.GapStyle()));
            gaps.Add(new GUIFlowEntry(10, 10, 0, 0, GUIFlowUtility.GapStyle()));
            gaps.MeasureWidth();
            Assert.AreEqual(17f, gaps.contentMinWidth, "one spacing less than the gaps");

            GUIFlowGroup empty = new GUIFlowGroup(MakeStyle(padding: new[] { 1, 2, 3, 4 }), null);
            empty.MeasureWidth();
            empty.MeasureHeight();
            Assert.AreEqual(new[] { 3f, 3f, 7f, 7f }, new[] { empty.minWidth, empty.maxWidth, empty.minHeight, empty.maxHeight });
            empty.rect = new Rect(1, 2, 3, 4);
            empty.PlaceVertical(20, 30);
            AreEqual(new Rect(1, 20, 3, 30), empty.rect);
        }

        [Test]
        public void ScrollGroupsShrinkToThirtyTwoAndTakeABarForWideContent()
        {
            GUIFlowScrollGroup scroll = new GUIFlowScrollGroup();
            scroll.horizontalBarStyle = MakeStyle(new[] { 0, 0, 1, 0 }, fixedHeight: 15);
            scroll.verticalBarStyle = MakeStyle(new[] { 1, 0, 0, 0 }, fixedWidth: 15);
            scroll.Add(new GUIFlowEntry(500, 500, 100, 100, Empty));
            scroll.MeasureWidth();
            Assert.AreEqual(32f, scroll.minWidth);
            scroll.PlaceHorizontal(0, 300);
            Assert.IsTrue(scroll.hasHorizontalBar);
            Assert.AreEqual(500f, scroll.clientWidth);
            Assert.AreEqual(300f, scroll.rect.Width);
            scroll.MeasureHeight();
            Assert.AreEqual(32f, scroll.minHeight);
            scroll.PlaceVertical(0, 200);
            Assert.AreEqual(200f - 16f, scroll.clientHeight, "the bar and its margin come off the height");

            GUIFlowScrollGroup tall = new GUIFlowScrollGroup();
            tall.horizontalBarStyle = scroll.horizontalBarStyle;
            tall.verticalBarStyle = scroll.verticalBarStyle;
            tall.Add(new GUIFlowEntry(100, 100, 500, 500, Empty));
            LayOut(tall, 0, 300, 0, 200);
            Assert.IsFalse(tall.hasHorizontalBar);
            Assert.AreEqual(300f - 16f, tall.clientWidth, "the vertical bar and its margin come off the width");
            Assert.AreEqual(284f, tall.entries[0].rect.Width, "the content is placed again at the narrower width");
            AreEqual(new Rect(0, 0, 300, 200), tall.rect);
            Assert.AreEqual(500f, tall.clientHeight);
        }

        [Test]
        public void PassesRecordInTheLayoutEventAndReplayLater()
        {
            GUIStyle boxed = MakeStyle(Four(4), stretchWidth: false);
            var measured = new List<Rect>();
            Func<List<Rect>, Action> body = rects => delegate {
                rects.Add(GUIFlowUtility.RequestRect(40, 20, boxed));
                rects.Add(GUIFlowGridEntry.RequestGridRect(new[] { new GUIControlContent("") }, 1, MakeStyle(fixedWidth: 9, fixedHeight: 9), null));
                GUIFlow.BeginRow();
                GUIFlow.AddSpace(10);
                rects.Add(GUIFlowUtility.RequestRect(30, 20, boxed));
                rects.Add(GUIFlowUtility.LastRect());
                GUIFlow.EndRow();
                rects.Add(GUIFlowUtility.RequestAspectRect(2, GUIFlow.WidthExactly(200)));
            };
            Pass(EventType.Measure, body(measured));
            AreEqual(new Rect(0, 0, 1, 1), measured[0]);
            AreEqual(new Rect(0, 0, 0, 0), measured[1], "a grid answers an empty rect while recording");
            AreEqual(new Rect(0, 0, 1, 1), measured[2]);
            AreEqual(new Rect(0, 0, 1, 1), measured[3]);

            GUIFlowGroup root = GUIFlowUtility.CurrentGroup();
            Assert.AreEqual(4, root.entries.Count);
            var replayed = new List<Rect>();
            Pass(EventType.Paint, body(replayed));
            AreEqual(new Rect(4, 0, 40, 20), replayed[0], "no left margin is shared, so the entry keeps its own");
            AreEqual(new Rect(0, 24, 9, 9), replayed[1], "below the larger of the facing margins");
            AreEqual(new Rect(10, 37, 30, 20), replayed[2], "after the 10-pixel space");
            AreEqual(replayed[2], replayed[3]);
            AreEqual(new Rect(0, 69, 200, 100), replayed[4], "the height follows the width placed before it");

            // A consumed event neither records nor replays rects, but records groups.
            var consumed = new List<Rect>();
            Pass(EventType.Consumed, delegate {
                consumed.Add(GUIFlowUtility.RequestRect(40, 20));
                GUIFlow.BeginRow();
                GUIFlow.EndRow();
                Assert.AreEqual(5, GUIFlowUtility.CurrentGroup().entries.Count);
            });
            AreEqual(new Rect(0, 0, 1, 1), consumed[0]);
        }

        [Test]
        public void SpacesRunAlongTheirGroup()
        {
            GUIFlowEntry inColumn = null, inRow = null, flexibleInColumn = null, flexibleInRow = null;
            Pass(EventType.Measure, delegate {
                GUIFlow.AddSpace(10);
                GUIFlow.AddFlexibleSpace();
                inColumn = GUIFlowUtility.CurrentGroup().entries[0];
                flexibleInColumn = GUIFlowUtility.CurrentGroup().entries[1];
                GUIFlow.BeginRow();
                GUIFlow.AddSpace(10);
                GUIFlow.AddFlexibleSpace();
                inRow = GUIFlowUtility.CurrentGroup().entries[0];
                flexibleInRow = GUIFlowUtility.CurrentGroup().entries[1];
                GUIFlow.EndRow();
            });
            AreEqual(new Rect(0, 0, 0, 10), inColumn.rect);
            AreEqual(new Rect(0, 10, 10, 0), inRow.rect);
            Assert.AreEqual(new[] { 0, 0, 0, 0 }, new[] { inColumn.widthStretch, inColumn.heightStretch, inRow.widthStretch, inRow.heightStretch });
            Assert.AreEqual(new[] { 0, 10000, 10000, 0 },
                            new[] { flexibleInColumn.widthStretch, flexibleInColumn.heightStretch, flexibleInRow.widthStretch, flexibleInRow.heightStretch });
        }

        [Test]
        public void ABehavioursRootIsNeverWiderThanTheScreen()
        {
            ScreenOrientation before = Screen.orientation;
            try
            {
                var widths = new List<float>();
                foreach (ScreenOrientation orientation in new[] { ScreenOrientation.Portrait, ScreenOrientation.LandscapeLeft })
                {
                    Screen.orientation = orientation;
                    Pass(EventType.Measure, delegate { GUIFlowUtility.RequestRect(2000, 10); });
                    widths.Add(GUIFlowUtility.CurrentGroup().rect.Width);
                }
                Assert.AreEqual(new[] { 320f, 480f }, widths.ToArray());
            }
            finally
            {
                Screen.orientation = before;
            }
        }

        [Test]
        public void ScreenAreasKeepTheirRectAndStartTheirEntriesAtTheOrigin()
        {
            GUIStyle button = MakeStyle(Four(4));
            GUIFlowGroup[] areas = new GUIFlowGroup[2];
            Func<List<Rect>, Action> body = placed => delegate {
                GUIFlow.BeginScreenArea(new Rect(10, 20, 200, 100));
                placed.Add(GUIFlowUtility.RequestRect(50, 20, button));
                GUIFlow.EndScreenArea();
                GUIFlow.BeginScreenArea(new Rect(10, 10, 200, 100));
                GUIFlowUtility.RequestRect(500, 20, button);
                GUIFlowUtility.RequestRect(500, 20, button);
                GUIFlow.EndScreenArea();
                areas[0] = (GUIFlowGroup)Current.detachedGroups.entries[0];
                areas[1] = (GUIFlowGroup)Current.detachedGroups.entries[1];
            };
            List<Rect> rects = Frame(body);
            AreEqual(new Rect(10, 20, 200, 100), areas[0].rect);
            AreEqual(new Rect(0, 0, 200, 20), rects[0], "the entry's margins became the unstyled area's own");
            AreEqual(new Rect(10, 10, 200, 100), areas[1].rect, "a wider content still gets the area's width");

            GUIFlowGroup root = null, open = null;
            Pass(EventType.Consumed, delegate {
                root = GUIFlowUtility.CurrentGroup();
                GUIFlow.BeginScreenArea(new Rect(10, 20, 200, 100));
                GUIFlow.EndScreenArea();
                open = GUIFlowUtility.CurrentGroup();
            });
            Assert.AreNotSame(root, open, "a consumed event keeps the area open");
            Assert.AreSame(open, Current.detachedGroups.entries[2], "and records it");
        }

        [Test]
        public void ADifferentCallSequenceRaisesOnReplay()
        {
            Pass(EventType.Measure, delegate { GUIFlowUtility.RequestRect(10, 10); });
            Assert.Throws<ArgumentException>(delegate {
                Pass(EventType.Paint, delegate { GUIFlowUtility.RequestRect(10, 10); GUIFlowUtility.RequestRect(10, 10); });
            });
            Pass(EventType.Measure, delegate { GUIFlowUtility.RequestRect(10, 10); });
            Assert.Throws<ArgumentException>(delegate { Pass(EventType.Paint, delegate { GUIFlow.BeginRow(); }); });
            Pass(EventType.Measure, delegate {
                Assert.Throws<ArgumentException>(delegate { GUIFlowUtility.OpenGroup(Empty, null, typeof(GUIFlowEntry)); });
                Assert.AreEqual(0, GUIFlowUtility.CurrentGroup().entries.Count, "nothing recorded");
            });
            Pass(EventType.Measure, delegate {
                Assert.Throws<InvalidOperationException>(GUIFlow.EndRow, "closing the root");
            });
            Assert.Throws<ArgumentException>(delegate { GUIFlow.AddSpace(1); }, "outside a pass");
        }

        [Test]
        public void BehavioursKeepTheirOwnCaches()
        {
            Pass(EventType.Measure, delegate { GUIFlowUtility.RequestRect(10, 10); }, 5001);
            Pass(EventType.Measure, delegate { GUIFlowUtility.RequestRect(20, 20); GUIFlowUtility.RequestRect(30, 30); }, 5002);
            Rect first = new Rect();
            Pass(EventType.Paint, delegate { first = GUIFlowUtility.RequestRect(10, 10); }, 5001);
            AreEqual(new Rect(0, 0, 10, 10), first);
        }
    }
}
