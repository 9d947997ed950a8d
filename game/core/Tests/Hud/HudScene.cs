// A UI root as a discipline scene has one (woken in the engine, a 1024 x 512 atlas), a HUD whose
// slides the test steps frame by frame, and a click counter for the event audio.
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    public static class HudScene
    {
        public static UIRoot MakeRoot()
        {
            GameObject holder = new GameObject("UIRoot");
            holder.active = false;
            UIRoot root = (UIRoot)holder.AddComponent(typeof(UIRoot));
            root.initialCapacity = 16;
            root.material = new Material("Shader \"Atlas\" { Properties { _MainTex (\"Atlas\", 2D) = \"white\" {} } " +
                                         "SubShader { Pass { SetTexture [_MainTex] { combine texture * primary } } } }");
            root.material.SetTexture("_MainTex", new Texture2D(1024, 512));
            holder.active = true;
            Assert.AreSame(root, UIRoot.instance, "the root woke");
            return root;
        }

        public static void Destroy(UIRoot root)
        {
            if (root == null)
                return;
            Texture atlas = root.material.GetTexture("_MainTex");
            Object.DestroyImmediate(root.uiCameraObject);
            Object.DestroyImmediate(root.gameObject);
            Object.DestroyImmediate(atlas);
        }
    }

    public class ClickCounter : IClickSound
    {
        public int Count;
        public void PlayClickSound() { ++Count; }
    }

    // Runs its slides as the engine runs coroutines by name: the first step at the start, one
    // step per frame after, a new start of a name replacing the running one.
    public class SteppedHud : FieldEventHud
    {
        readonly Dictionary<string, IEnumerator> m_Running = new Dictionary<string, IEnumerator>();
        public float DeltaTime = 1f / 30f;
        public readonly List<string> Ready = new List<string>();

        public SteppedHud()
        {
            HudReady += () => Ready.Add("marks " + AttemptMarks.Count);
        }

        public bool Sliding(string routine)
        {
            return m_Running.ContainsKey(routine);
        }

        public void Frame(float seconds)
        {
            DeltaTime = seconds;
            foreach (KeyValuePair<string, IEnumerator> running in new List<KeyValuePair<string, IEnumerator>>(m_Running))
            {
                if (!running.Value.MoveNext())
                    m_Running.Remove(running.Key);
            }
        }

        public void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame(1f / 30f);
        }

        protected internal override void StartSlide(string routine)
        {
            IEnumerator body = routine == BarSlideRoutine ? BarSlide()
                               : routine == PauseButtonSlideRoutine ? PauseButtonSlide() : RowsSlide();
            if (body.MoveNext())
                m_Running[routine] = body;
        }

        protected internal override void StopSlide(string routine)
        {
            m_Running.Remove(routine);
        }

        protected internal override float FrameTime()
        {
            return DeltaTime;
        }
    }
}
