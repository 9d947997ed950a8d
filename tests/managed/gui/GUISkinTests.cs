// The GUI skin over the built-in resources: the game's skin as the data build wrote it and the
// engine read it back, the style table (missing styles made, names without case, custom styles
// after built-in ones), unknown names, destroyed skins and name lookups without a skin.
using System;
using System.Collections;
using System.Reflection;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikTestSupport
{
    // The engine's log lines (provided by the test runner).
    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();
    }
}

namespace OrvikGUISkinTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class GUISkinTests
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

        static void SetField(object target, string name, object value)
        {
            target.GetType().GetField(name, kAny).SetValue(target, value);
        }

        static GUISkin BuiltIn()
        {
            GUISkin skin = GUIUtility.GetDefaultSkin();
            Assert.IsNotNull(skin, "no built-in skin");
            return skin;
        }

        // A skin of its own, read from the built-in one's serialized fields.
        static GUISkin CopyOfBuiltIn()
        {
            GUISkin copy = (GUISkin)OrvikEngine.Object.Instantiate(BuiltIn());
            Assert.IsNotNull(copy);
            return copy;
        }

        static IDList WindowsList()
        {
            return (IDList)Call(typeof(GUIUtility), "GetInGameWindowsIDList");
        }

        [SetUp]
        public void ForgetEarlierLogLines()
        {
            EngineLog.Take();
        }

        [Test]
        public void BuiltInSkinIsReadWithItsTilesFontAndAppliedStyles()
        {
            GUISkin skin = BuiltIn();
            Assert.AreEqual(typeof(GUISkin), skin.GetType());
            Assert.AreSame(skin, Call(typeof(GUIUtility), "Internal_LoadSkin", 0, typeof(GUISkin)));
            foreach (int index in new int[] { -1, 1, 2, 3 })
                Assert.IsNull(Call(typeof(GUIUtility), "Internal_LoadSkin", index, typeof(GUISkin)), index.ToString());
            Assert.AreEqual("GameSkin", skin.name);
            Assert.IsNotNull(skin.skinFont);
            Assert.AreEqual("button", skin.buttonStyle.normalLook.backgroundImage.name);
            Assert.AreEqual("slidert humb hover", skin.horizontalSliderThumbStyle.hoverLook.backgroundImage.name);
            // Borders follow the tiles' frames; slider thumbs have a fixed size, arrows none.
            Assert.AreEqual(3, skin.buttonStyle.borderInsets.left);
            Assert.AreEqual(10f, skin.horizontalSliderThumbStyle.forcedWidth);
            Assert.AreEqual(10f, skin.verticalSliderThumbStyle.forcedHeight);
            foreach (GUIStyle arrow in new GUIStyle[] { skin.horizontalScrollbarLeftStyle, skin.horizontalScrollbarRightStyle,
                                                       skin.verticalScrollbarUpStyle, skin.verticalScrollbarDownStyle })
            {
                Assert.IsNull(arrow.normalLook.backgroundImage);
                Assert.AreEqual(0f, arrow.forcedWidth);
                Assert.AreEqual(0f, arrow.forcedHeight);
            }
            Assert.AreEqual(0, skin.customStyles.Length);
            Assert.AreEqual(2f, skin.settings.cursorFlashSpeed);

            // The read applied each style, and the style owns the insets it read: changing one
            // reaches the native record.
            GUIStyle button = skin.FindStyle("Button");
            Assert.AreSame(skin.buttonStyle, button);
            Assert.AreEqual("button", button.styleName);
            GUIControlContent empty = new GUIControlContent();
            Assert.AreEqual(12f, button.ContentSize(empty).x);
            button.paddingInsets.left = 0;
            Assert.AreEqual(6f, button.ContentSize(empty).x);
            button.paddingInsets.left = 6;
        }

        [Test]
        public void MissingStyleIsMadeAtTheFirstLookupAndNamedByItsKey()
        {
            GUISkin skin = CopyOfBuiltIn();
            Assert.AreNotSame(BuiltIn().labelStyle, skin.labelStyle);
            SetField(skin, "m_Label", null);
            SetField(skin, "m_Styles", null);
            GUIStyle label = skin.FindStyle("LABEL");
            Assert.IsNotNull(label);
            Assert.AreSame(skin.labelStyle, label);
            Assert.AreEqual("label", label.styleName);
            Assert.AreEqual(new Color(0, 0, 0, 1), label.normalLook.textTint);
            OrvikEngine.Object.DestroyImmediate(skin);
        }

        [Test]
        public void CustomStyleNamedLikeABuiltInOneReplacesOnlyItsTableEntry()
        {
            GUISkin skin = CopyOfBuiltIn();
            GUIStyle builtInButton = skin.buttonStyle;
            GUIStyle custom = new GUIStyle();
            custom.styleName = "BUTTON";
            GUIStyle extra = new GUIStyle();
            extra.styleName = "Extra";
            skin.customStyles = new GUIStyle[] { null, custom, extra };
            Assert.AreSame(custom, skin.FindStyle("button"));
            Assert.AreSame(extra, skin.FindStyle("EXTRA"));
            Assert.AreSame(builtInButton, skin.buttonStyle);
            Assert.AreEqual("button", builtInButton.styleName);
            Assert.AreEqual("BUTTON", custom.styleName);
            int count = 0;
            foreach (GUIStyle style in skin)
            {
                Assert.AreNotSame(builtInButton, style);
                ++count;
            }
            Assert.AreEqual(21, count);
            OrvikEngine.Object.DestroyImmediate(skin);
        }

        [Test]
        public void UnknownNameWarnsAndGivesTheRedFallback()
        {
            GUIStyle style = BuiltIn().GetStyle("nosuchstyle");
            Assert.AreSame(GUISkin.fallbackStyle, style);
            Assert.AreEqual(new Color(1, 0, 0, 1), style.normalLook.textTint);
            Assert.IsTrue(style.growHeight);
            string log = EngineLog.Take();
            StringAssert.Contains("nosuchstyle", log);
            StringAssert.Contains("GameSkin", log);
        }

        [Test]
        public void DestroyedSkinGivesTheDefaultInAPassAndNoStyles()
        {
            GUISkin skin = CopyOfBuiltIn();
            OrvikEngine.Object.DestroyImmediate(skin);
            Assert.IsNull(skin.FindStyle("button"));
            StringAssert.Contains("destroyed", EngineLog.Take());

            IDList list = WindowsList();
            Assert.IsNotNull(list);
            Call(typeof(GUIUtility), "BeginGUI", new Event(), 0, 42, false, list);
            try
            {
                Assert.AreSame(BuiltIn(), GUISkin.current);
                GUI.SetSkin(skin);
                Assert.AreSame(BuiltIn(), GUI.GetSkin());
                Assert.AreSame(BuiltIn(), GUISkin.current);
                // A name lookup in the pass reaches the current skin.
                Assert.AreSame(BuiltIn().boxStyle, GUIStyle.FromName("box"));
                GUIStyle converted = "Box";
                Assert.AreSame(BuiltIn().boxStyle, converted);
            }
            finally
            {
                Call(typeof(GUIUtility), "EndGUI", false, false, list);
            }
        }

        [Test]
        public void SkinsCanBeCreatedFromTheBuiltInSkinScript()
        {
            // This level has no script of its own for the skin class: the built-in one serves.
            var made = new OrvikEngine.Object[] { ScriptableObject.CreateInstance<GUISkin>(),
                                                  ScriptableObject.CreateInstance(typeof(GUISkin)),
                                                  ScriptableObject.CreateInstance("GUISkin") };
            try
            {
                Assert.AreEqual("", EngineLog.Take());
                foreach (OrvikEngine.Object skin in made)
                {
                    Assert.IsTrue(skin);
                    Assert.AreEqual(typeof(GUISkin), skin.GetType());
                }
                Assert.AreNotSame(made[0], made[1]);
            }
            finally
            {
                foreach (OrvikEngine.Object skin in made)
                    OrvikEngine.Object.DestroyImmediate(skin);
            }
        }

        [Test]
        public void NameLookupWithoutASkinLogsAndGivesTheFallback()
        {
            FieldInfo current = typeof(GUISkin).GetField("s_Current", kAny);
            object saved = current.GetValue(null);
            current.SetValue(null, null);
            try
            {
                Assert.AreSame(GUISkin.fallbackStyle, GUIStyle.FromName("button"));
                StringAssert.Contains("button", EngineLog.Take());
            }
            finally
            {
                current.SetValue(null, saved);
            }
        }
    }
}
