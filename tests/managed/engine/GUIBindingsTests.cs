// Tests of the native GUI calls reached by reflection (the managed wrappers come later): the
// control-ID lists and their null-list errors, the cursor flash speed, the event record's LP64
// layout, copying events and the command name's C strings.
using System;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class GUIBindingsTests
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;
        const BindingFlags kField = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        static object Call(Type type, string name, params object[] arguments)
        {
            MethodInfo method = type.GetMethod(name, kStatic);
            Assert.IsNotNull(method, name);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        [Test]
        public void NullListsRaiseTheirOwnMessages()
        {
            string[][] cases = {
                new string[] { "CalculateNextFromHintList", "CalculateNextFromHintList accessing GUI state from destroyed monobehaviour" },
                new string[] { "Internal_SkipToControlID", "SkipToControlID accessing GUI state from destroyed monobehaviour" },
                new string[] { "ResetIdx", "ResetIDx accessing GUI state from destroyed monobehaviour" },
            };
            foreach (string[] c in cases)
            {
                object[] arguments = c[0] == "ResetIdx" ? new object[] { IntPtr.Zero } : new object[] { IntPtr.Zero, 5 };
                try
                {
                    Call(typeof(IDList), c[0], arguments);
                    Assert.Fail(c[0] + " did not raise");
                }
                catch (NullReferenceException e)
                {
                    Assert.AreEqual(c[1], e.Message);
                }
            }
        }

        [Test]
        public void CursorFlashSpeed()
        {
            Assert.AreEqual(2.0f, (float)Call(typeof(GUISettings), "Internal_GetCursorFlashSpeed"));
        }

        [Test]
        public void EventRecordIsLaidOutAsTheNativeOne()
        {
            Assert.AreEqual(8, IntPtr.Size);
            FieldInfo first = typeof(Event).GetField("m_Type", kField);
            FieldInfo name = typeof(Event).GetField("m_CommandName", kField);
            Assert.IsNotNull(first);
            Assert.IsNotNull(name);
            Assert.AreEqual(0, (int)Marshal.OffsetOf(typeof(Event), "m_Type"));
            Assert.AreEqual(4, (int)Marshal.OffsetOf(typeof(Event), "m_MousePositionX"));
            Assert.AreEqual(12, (int)Marshal.OffsetOf(typeof(Event), "m_DeltaX"));
            Assert.AreEqual(24, (int)Marshal.OffsetOf(typeof(Event), "m_Modifiers"));
            Assert.AreEqual(36, (int)Marshal.OffsetOf(typeof(Event), "m_Character"));
            Assert.AreEqual(40, (int)Marshal.OffsetOf(typeof(Event), "m_CommandName"));
            Assert.AreEqual(48, Marshal.SizeOf(typeof(Event)));
        }

        [Test]
        public void CopyInternalCopiesTheRecordAndItsCommandName()
        {
            Event from = new Event();
            Event to = new Event();
            FieldInfo type = typeof(Event).GetField("m_Type", kField);
            FieldInfo name = typeof(Event).GetField("m_CommandName", kField);
            type.SetValue(from, 4);
            IntPtr text = (IntPtr)Call(typeof(Event), "ConvertStringToCString", IntPtr.Zero, "Copy");
            name.SetValue(from, text);
            Call(typeof(Event), "CopyInternal", from, to);
            Assert.AreEqual(4, (int)type.GetValue(to));
            IntPtr copied = (IntPtr)name.GetValue(to);
            Assert.AreNotEqual(text, copied, "the command name is copied, not shared");
            Assert.AreEqual("Copy", (string)Call(typeof(Event), "ConvertCStringToString", copied));
            Assert.Throws<NullReferenceException>(delegate { Call(typeof(Event), "CopyInternal", from, null); });
            // A null text only frees.
            Call(typeof(Event), "ConvertStringToCString", text, null);
            name.SetValue(from, IntPtr.Zero);
            Call(typeof(Event), "ConvertStringToCString", copied, null);
            name.SetValue(to, IntPtr.Zero);
        }

        [Test]
        public void CStringConversions()
        {
            Assert.AreEqual("", (string)Call(typeof(Event), "ConvertCStringToString", IntPtr.Zero));
            IntPtr first = (IntPtr)Call(typeof(Event), "ConvertStringToCString", IntPtr.Zero, "h\u00e9llo");
            Assert.AreEqual("h\u00e9llo", (string)Call(typeof(Event), "ConvertCStringToString", first));
            // The second call frees the first (the sanitizer build checks it is not leaked).
            IntPtr second = (IntPtr)Call(typeof(Event), "ConvertStringToCString", first, "x");
            Assert.AreEqual("x", (string)Call(typeof(Event), "ConvertCStringToString", second));
            Assert.AreEqual(IntPtr.Zero, (IntPtr)Call(typeof(Event), "ConvertStringToCString", second, null));
        }

        [Test]
        public void ClipPushMapsIntoTheChildAndNullEventsRaise()
        {
            Type clip = typeof(Event).Assembly.GetType("OrvikEngine.GUIClip");
            Assert.IsNotNull(clip);
            Event e = new Event();
            FieldInfo x = typeof(Event).GetField("m_MousePositionX", kField);
            FieldInfo y = typeof(Event).GetField("m_MousePositionY", kField);
            x.SetValue(e, 150f);
            y.SetValue(e, 60f);
            Call(clip, "Begin", e, 2);
            object[] push = { e, 2, new Rect(100, 50, 200, 100), new Vector2(0, 0), new Vector2(0, 0), false };
            Call(clip, "INTERNAL_CALL_Push", push);
            Assert.AreEqual(50f, (float)x.GetValue(e));
            Assert.AreEqual(10f, (float)y.GetValue(e));
            object[] top = { new Rect() };
            Call(clip, "get_topmostRect", top);
            Assert.AreEqual(new Rect(100, 50, 200, 100), (Rect)top[0]);
            object[] point = { new Vector2(150, 60), new Vector2() };
            Call(clip, "INTERNAL_CALL_Clip_Vector2", point);
            Assert.AreEqual(new Vector2(50, 10), (Vector2)point[1]);
            Call(clip, "Pop", e, 2);
            Call(clip, "End", 2);
            Assert.Throws<NullReferenceException>(delegate { Call(clip, "Begin", null, 2); });
        }

        [Test]
        public void DepthAndPageScrollbars()
        {
            Type gui = typeof(Event).Assembly.GetType("OrvikEngine.GUI");
            int saved = (int)Call(gui, "get_depth");
            Call(gui, "set_depth", -3);
            Assert.AreEqual(-3, (int)Call(gui, "get_depth"));
            Call(gui, "set_depth", saved);
            Assert.IsTrue((bool)Call(gui, "get_usePageScrollbars"));
        }

        [Test]
        public void StyleRecordTakesFieldsByRoleAndMeasures()
        {
            GUIStyle style = new GUIStyle();
            MethodInfo init = typeof(GUIStyle).GetMethod("Init", kField);
            MethodInfo apply = typeof(GUIStyle).GetMethod("Internal_ApplyToCache", kField);
            MethodInfo cleanup = typeof(GUIStyle).GetMethod("Cleanup", kField);
            init.Invoke(style, null);
            IntPtr record = (IntPtr)typeof(GUIStyle).GetField("m_Ptr", kField).GetValue(style);
            Assert.AreNotEqual(IntPtr.Zero, record);
            typeof(GUIStyle).GetField("m_Padding", kField).SetValue(style, new GUIEdgeInsets(4, 4, 4, 4));
            typeof(GUIStyle).GetField("m_Margin", kField).SetValue(style, new GUIEdgeInsets(50, 50, 50, 50));
            typeof(GUIStyle).GetField("m_ImagePosition", kField).SetValue(style, GUIImagePlacement.TextAlone);
            apply.Invoke(style, null);
            // An empty text measures padding plus one line: the padding, not the margin, took effect.
            object[] size = { record, "", null, new Vector2() };
            Call(typeof(GUIStyle), "Internal_CalcSize", size);
            Assert.AreEqual(8f, ((Vector2)size[3]).x);
            float line = (float)Call(typeof(GUIStyle), "Internal_GetLineHeight", record);
            Assert.AreEqual(line + 8f, ((Vector2)size[3]).y);

            // A texture whose object is gone measures as no image.
            Texture2D dead = new Texture2D(64, 32);
            DestroyNow(dead);
            typeof(GUIStyle).GetField("m_ImagePosition", kField).SetValue(style, GUIImagePlacement.ImageOverText);
            apply.Invoke(style, null);
            object[] withDead = { record, "", dead, new Vector2() };
            Call(typeof(GUIStyle), "Internal_CalcSize", withDead);
            Assert.AreEqual(8f, ((Vector2)withDead[3]).x);

            Assert.Throws<NullReferenceException>(delegate { Call(typeof(GUIStyle), "Internal_GetLineHeight", IntPtr.Zero); });
            Assert.AreEqual(typeof(float), typeof(GUIStyle).GetMethod("Internal_GetCursorFlashOffset", kStatic).ReturnType);
            Assert.GreaterOrEqual((float)Call(typeof(GUIStyle), "Internal_GetCursorFlashOffset"), 0f);
            cleanup.Invoke(style, null);
            Assert.AreEqual(IntPtr.Zero, (IntPtr)typeof(GUIStyle).GetField("m_Ptr", kField).GetValue(style));
        }

        static void DestroyNow(OrvikEngine.Object target)
        {
            OrvikEngine.Object.DestroyImmediate(target);
        }

        [Test]
        public void UtilityCopyBufferKeyboardDirectionAndSkins()
        {
            Type utility = typeof(GUIUtility);
            Call(utility, "set_systemCopyBuffer", "copied");
            Assert.AreEqual("copied", (string)Call(utility, "get_systemCopyBuffer"));
            Call(utility, "SetKeyboardDirection", -1);
            Assert.AreEqual(-1, (int)Call(utility, "GetKeyboardDirection"));
            Call(utility, "SetKeyboardDirection", 0);
            foreach (int index in new int[] { -1, 0, 2, 3 })
                Assert.IsNull(Call(utility, "Internal_LoadSkin", index, typeof(GUIStyle)), index.ToString());
        }

        [Test]
        public void GizmoColourStaysWhite()
        {
            object[] red = { new Color(1, 0, 0, 1) };
            Call(typeof(Gizmos), "INTERNAL_set_color", red);
            object[] colour = { new Color() };
            Call(typeof(Gizmos), "INTERNAL_get_color", colour);
            Assert.AreEqual(new Color(1, 1, 1, 1), (Color)colour[0]);
        }

        [Test]
        public void AllEightyGUICallsAreDeclared()
        {
            string[] classes = { "GUI", "GUIClip", "GUISettings", "GUIStyle", "GUIUtility", "IDList", "Event", "Gizmos" };
            int count = 0;
            foreach (string name in classes)
            {
                Type type = typeof(Event).Assembly.GetType("OrvikEngine." + name);
                Assert.IsNotNull(type, name);
                foreach (MethodInfo method in type.GetMethods(kStatic | BindingFlags.Instance | BindingFlags.DeclaredOnly))
                    if ((method.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0)
                        ++count;
            }
            Assert.AreEqual(80, count);
        }

        [Test]
        public void DrawArgumentRecordsReachTheRecordAtItsOffset()
        {
            // The native side reads the record's address at offset 16 of the first record and 0 of
            // the second: zero there raises, a live record draws (nothing, without a device).
            Type draw = typeof(GUIStyle).GetNestedType("Internal_DrawArguments", BindingFlags.NonPublic);
            Type selection = typeof(GUIStyle).GetNestedType("Internal_DrawWithTextSelectionArguments", BindingFlags.NonPublic);
            Assert.IsNotNull(draw);
            Assert.IsNotNull(selection);
            string[] drawOrder = { "text", "image", "target", "position" };
            string[] selectionOrder = { "target", "text", "image", "position", "firstPos", "lastPos", "cursorColor", "selectionColor" };
            FieldInfo[] drawFields = draw.GetFields(BindingFlags.Instance | BindingFlags.Public);
            FieldInfo[] selectionFields = selection.GetFields(BindingFlags.Instance | BindingFlags.Public);
            for (int i = 0; i < drawOrder.Length; ++i)
                Assert.AreEqual(drawOrder[i], drawFields[i].Name);
            for (int i = 0; i < selectionOrder.Length; ++i)
                Assert.AreEqual(selectionOrder[i], selectionFields[i].Name);

            object arguments = Activator.CreateInstance(draw);
            draw.GetField("text").SetValue(arguments, "abc");
            object[] call = { arguments, false, false, false, false };
            Assert.Throws<NullReferenceException>(delegate { Call(typeof(GUIStyle), "Internal_Draw", call); });
            object selected = Activator.CreateInstance(selection);
            object[] selectCall = { selected, false, false, false, true, false };
            Assert.Throws<NullReferenceException>(delegate { Call(typeof(GUIStyle), "Internal_DrawWithTextSelection", selectCall); });

            GUIStyle style = new GUIStyle();
            typeof(GUIStyle).GetMethod("Init", kField).Invoke(style, null);
            IntPtr record = (IntPtr)typeof(GUIStyle).GetField("m_Ptr", kField).GetValue(style);
            draw.GetField("target").SetValue(arguments, record);
            call[0] = arguments;
            Call(typeof(GUIStyle), "Internal_Draw", call);
            typeof(GUIStyle).GetMethod("Cleanup", kField).Invoke(style, null);
        }
    }
}
