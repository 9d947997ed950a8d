// Managed side of the binding tests: calls the script API as a script would and answers what
// happened as text ("true", "6", "OrvikException: Index out of bounds."), so the C++ tests can set
// engine state (keys, touches, threads, stores) and compare one string. Main thread unless a
// member says otherwise.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

namespace OrvikBindingTests
{
    public static class Fixture
    {
        delegate string Call();

        static string Describe(Call call)
        {
            try
            {
                return call();
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        static string Text(bool value) { return value ? "true" : "false"; }

        // ---- Input
        public static string GetKeyByCode(int key) { return Describe(() => Text(Input.GetKeyByCode((KeyCode)key))); }
        public static string GetKeyDownByCode(int key) { return Describe(() => Text(Input.GetKeyDownByCode((KeyCode)key))); }
        public static string GetKeyUpByCode(int key) { return Describe(() => Text(Input.GetKeyUpByCode((KeyCode)key))); }
        public static string GetKeyByName(string name) { return Describe(() => Text(Input.GetKeyByName(name))); }
        public static string GetMouseButton(int button) { return Describe(() => Text(Input.GetMouseButton(button))); }
        public static string GetMouseButtonDown(int button) { return Describe(() => Text(Input.GetMouseButtonDown(button))); }

        static string Describe(Touch touch)
        {
            return string.Format(CultureInfo.InvariantCulture, "{0}@{1},{2} d{3},{4} {5} taps{6}", touch.GetFingerId(),
                touch.GetPosition().x, touch.GetPosition().y, touch.GetDeltaPosition().x, touch.GetDeltaPosition().y,
                touch.GetPhase(), touch.GetTapCount());
        }

        public static string GetTouch(int index) { return Describe(() => Describe(Input.GetTouch(index))); }

        public static string GetTouches()
        {
            List<string> parts = new List<string>();
            foreach (Touch touch in Input.GetTouches())
                parts.Add(Describe(touch));
            return Input.touchCount + ": " + string.Join("; ", parts.ToArray());
        }

        public static string GetAccelerationEvents()
        {
            List<string> parts = new List<string>();
            foreach (AccelerationEvent sample in Input.GetAccelerationEvents())
                parts.Add(string.Format(CultureInfo.InvariantCulture, "{0},{1},{2}/{3}", sample.GetAcceleration().x,
                    sample.GetAcceleration().y, sample.GetAcceleration().z, sample.GetDeltaTime()));
            return string.Join("; ", parts.ToArray());
        }

        public static string GetAccelerationEvent(int index)
        {
            return Describe(() => Input.GetAccelerationEvent(index).GetDeltaTime().ToString(CultureInfo.InvariantCulture));
        }

        public static string Misc()
        {
            return string.Format(CultureInfo.InvariantCulture, "joysticks {0} position {1} rotation {2} mouse {3}",
                Input.GetJoystickNames().Length, Input.GetPosition(3), Input.GetRotation(3), Input.mousePosition);
        }

        public static string Layers()
        {
            return LayerMask.LayerToName(0) + "|" + LayerMask.LayerToName(-1) + "|" + LayerMask.LayerToName(32) + "|"
                + LayerMask.NameToLayer("Water") + "|" + LayerMask.NameToLayer("no such layer") + "|"
                + (int)(LayerMask)(1 << 8);
        }

        // ---- The log callback
        static readonly List<string> s_Entries = new List<string>();

        static void Record(string message, string stackTrace, LogType type)
        {
            lock (s_Entries)
                s_Entries.Add((int)type + " " + message);
        }

        static void RecordAndLog(string message, string stackTrace, LogType type)
        {
            Record(message, stackTrace, type);
            Debug.ReportMessage("logged by the handler");
        }

        static void Throw(string message, string stackTrace, LogType type)
        {
            Record(message, stackTrace, type);
            throw new InvalidOperationException("the handler failed");
        }

        // kind: "plain", "threaded", "logging", "throwing", or "none".
        public static void RegisterHandler(string kind)
        {
            switch (kind)
            {
            case "plain": Application.RegisterLogCallback(Record); break;
            case "threaded": Application.RegisterLogCallbackThreaded(Record); break;
            case "logging": Application.RegisterLogCallback(RecordAndLog); break;
            case "throwing": Application.RegisterLogCallback(Throw); break;
            default: Application.RegisterLogCallback(null); break;
            }
        }

        public static string TakeEntries()
        {
            lock (s_Entries)
            {
                string text = string.Join("|", s_Entries.ToArray());
                s_Entries.Clear();
                return text;
            }
        }

        public static void ReportAll()
        {
            Debug.ReportMessage("message");
            Debug.ReportWarning("warning");
            Debug.ReportError("error");
        }

        public static string ReportNulls()
        {
            Debug.ReportMessage(null);
            return Describe(() => { Debug.ReportError(null); return "no exception"; });
        }

        public static void WriteToConsole(string text) { Console.Write(text); }
        public static void WriteLineToConsole(string text) { Console.WriteLine(text); }
        public static void WriteNullToConsole() { OrvikLogWriter.WriteStringToOrvikLog(null); }

        // ---- Preferences
        public static string PreferencesRoundTrip()
        {
            PlayerPrefs.SetInt("int", 7);
            PlayerPrefs.SetFloat("float", 0.1f);
            PlayerPrefs.SetString("text", "2.5");
            return string.Format(CultureInfo.InvariantCulture, "{0} {1} {2} {3} [{4}] {5} {6} {7}",
                PlayerPrefs.GetInt("int"), PlayerPrefs.GetFloat("float") == 0.1f, PlayerPrefs.GetFloat("text"),
                PlayerPrefs.GetInt("text"), PlayerPrefs.GetString("missing"), PlayerPrefs.GetInt("missing", 9),
                PlayerPrefs.GetString("missing", null) == null, PlayerPrefs.HasKey("text"));
        }

        public static string DeleteAndRead()
        {
            PlayerPrefs.DeleteKey("int");
            string afterKey = PlayerPrefs.HasKey("int") + " " + PlayerPrefs.HasKey("text");
            PlayerPrefs.DeleteAll();
            return afterKey + " " + PlayerPrefs.HasKey("text");
        }

        public static string SetIntRefused()
        {
            return Describe(() => { PlayerPrefs.SetInt("key", 1); return "stored"; });
        }

        // ---- Time
        public static string TimeAfterSetting(float fixedDelta, float maximumDelta, float scale, int captureFramerate)
        {
            Time.fixedDeltaTime = fixedDelta;
            Time.maximumDeltaTime = maximumDelta;
            Time.timeScale = scale;
            Time.captureFramerate = captureFramerate;
            return string.Format(CultureInfo.InvariantCulture, "fixed {0} maximum {1} scale {2} capture {3}",
                Time.fixedDeltaTime, Time.maximumDeltaTime, Time.timeScale, Time.captureFramerate);
        }

        // ---- Application
        public static string Facts()
        {
            return string.Format(CultureInfo.InvariantCulture,
                "platform {0} language {1} version {2} playing {3} editor {4} player {5} web {6} security {7} [{8}] "
                + "streamed {9} frame rate {10} levels {11} loaded {12} by index {13},{14} progress {15},{16} by name {17}",
                Application.platform, Application.systemLanguage, Application.orvikVersion, Application.isPlaying,
                Application.isEditor, Application.IsPlayer(), Application.isWebPlayer, Application.webSecurityEnabled,
                Application.webSecurityHostUrl, Application.streamedBytes, Application.targetFrameRate,
                Application.levelCount, Application.loadedLevelName, Application.CanStreamedLevelBeLoaded(-1),
                Application.CanStreamedLevelBeLoaded(0), Application.GetStreamProgressForLevel(0),
                Application.GetStreamProgressForLevel("any"), Application.CanStreamedLevelBeLoaded("menu"));
        }

        public static string Folders()
        {
            return Application.persistentDataPath + "|" + Application.temporaryCachePath;
        }
        public static void Quit() { Application.Quit(); }
        public static void CancelQuit() { Application.CancelQuit(); }
        public static void OpenURL(string url) { Application.OpenURL(url); }
        public static void CaptureScreenshot(string name) { Application.CaptureScreenshot(name); }

        public static string LoadLevelAsync(string name)
        {
            return Describe(() => Application.LoadLevelAsync(name) == null ? "null" : "an operation");
        }

        public static string ExternalCalls()
        {
            Application.ExternalCall("f", 1, 2.5);
            Application.ExternalCall("g");
            Application.ExternalCall("h", null, "say \"hi\"\n", 'c', '"', new object[] { 1, "x" }, (short)-3, 0.25f);
            Application.ExternalEval("done;");
            Application.ExternalEval("x = 1");
            return Describe(() => { Application.ExternalCall("f", null); return "no exception"; });
        }

        public static string Reproduction()
        {
            return Describe(() => { OrvikEngineInternal.Reproduction.CaptureScreenshot(); return "no exception"; });
        }
    }
}
