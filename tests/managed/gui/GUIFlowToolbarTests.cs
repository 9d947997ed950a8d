// Layout controls measured over the built-in skin and font. A toolbar's width is its widest button
// times the count plus the margins at its ends and the larger of each pair of facing margins, with
// the buttons measured in the style's first, middle and last variants the skin holds. A secret
// field is measured by its mask with the skin's text-field style, whatever style draws it.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikGUISkinTests
{
    [TestFixture]
    public class GUIFlowToolbarTests
    {
        const BindingFlags kAny = BindingFlags.Static | BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        static object Call(Type type, string name, params object[] arguments)
        {
            try
            {
                return type.GetMethod(name, kAny).Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static GUIStyle MakeStyle(string name, int left, int right)
        {
            GUIStyle style = new GUIStyle();
            style.styleName = name;
            style.marginInsets = new GUIEdgeInsets(left, right, 0, 0);
            style.paddingInsets = new GUIEdgeInsets(6, 6, 3, 3);
            return style;
        }

        // The layout event of a behaviour that uses automatic layout.
        static void Measure(Action body)
        {
            object list = Call(typeof(GUIUtility), "GetInGameWindowsIDList");
            Call(typeof(GUIUtility), "BeginGUI", new Event { storedKind = EventType.Measure }, 0, 4646, true, list);
            try
            {
                body();
            }
            finally
            {
                Call(typeof(GUIUtility), "EndGUI", true, false, list);
            }
        }

        [TearDown]
        public void Restore()
        {
            Event.currentEvent = null;
        }

        [Test]
        public void ToolbarsAreMeasuredWithTheirEndAndMiddleStyles()
        {
            GUISkin skin = (GUISkin)OrvikEngine.Object.Instantiate(GUIUtility.GetDefaultSkin());
            Assert.IsNotNull(skin, "no built-in skin");
            // Margins (left, right) tell the styles apart.
            GUIStyle bar = MakeStyle("tb", 7, 9);
            skin.customStyles = new[] { MakeStyle("tbleft", 1, 2), MakeStyle("tbmid", 3, 4), MakeStyle("tbright", 5, 6) };
            float w = bar.ContentSize(new GUIControlContent("x")).x;
            Assert.Greater(w, 0f);
            var cases = new[] {
                new { count = 1, width = w + 7 + 9 },
                new { count = 2, width = 2 * w + 1 + Math.Max(2, 5) + 6 },
                new { count = 3, width = 3 * w + 1 + Math.Max(2, 3) + Math.Max(4, 5) + 6 },
            };
            foreach (var c in cases)
            {
                string[] texts = new string[c.count];
                for (int i = 0; i < c.count; i++)
                    texts[i] = "x";
                GUIFlowEntry entry = null;
                Measure(delegate {
                    GUI.SetSkin(skin);
                    GUIFlow.Toolbar(0, texts, bar);
                    entry = GUIFlowUtility.CurrentGroup().entries[0];
                });
                Assert.AreEqual(new[] { c.width, c.width }, new[] { entry.minWidth, entry.maxWidth }, c.count + " buttons");
            }
        }

        [Test]
        public void SecretFieldsAreMeasuredByTheirMaskWithTheSkinsTextFieldStyle()
        {
            GUIStyle field = GUIUtility.GetDefaultSkin().textFieldStyle;
            GUIStyle wide = MakeStyle("wide", 20, 20);
            wide.paddingInsets = new GUIEdgeInsets(40, 40, 20, 20);
            Func<string, Vector2> size = text => field.ContentSize(new GUIControlContent(text));
            // The secret's glyphs are wider than the mask's: a size from the secret shows on screen.
            Assert.Greater(size("WWW").x, size("***").x);
            var cases = new[] {
                new { name = "skin style", secret = "WWW", mask = '*', style = (GUIStyle)null, max = -1, shown = "***" },
                new { name = "wider style given", secret = "WWW", mask = '*', style = wide, max = -1, shown = "***" },
                new { name = "maximum and style", secret = "WWWW", mask = '.', style = wide, max = 2, shown = "...." },
                new { name = "empty secret", secret = "", mask = '*', style = (GUIStyle)null, max = -1, shown = "" },
            };
            foreach (var c in cases)
            {
                GUIFlowEntry entry = null;
                string returned = null;
                Measure(delegate {
                    if (c.style == null)
                        returned = GUIFlow.SecretEntry(c.secret, c.mask);
                    else if (c.max < 0)
                        returned = GUIFlow.SecretEntry(c.secret, c.mask, c.style);
                    else
                        returned = GUIFlow.SecretEntry(c.secret, c.mask, c.max, c.style);
                    entry = GUIFlowUtility.CurrentGroup().entries[0];
                });
                Vector2 expected = size(c.shown);
                Assert.AreEqual(new[] { expected.x, expected.x, expected.y, expected.y },
                                new[] { entry.minWidth, entry.maxWidth, entry.minHeight, entry.maxHeight }, c.name);
                Assert.AreSame(field, entry.style, c.name);
                Assert.AreEqual(c.secret, returned, c.name + ": the layout event leaves the secret as it was");
            }
        }
    }
}
