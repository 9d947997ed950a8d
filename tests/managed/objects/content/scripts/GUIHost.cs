// A behaviour whose OnGUI runs what the test in progress gives it, so tests can drive GUI passes
// through the engine's GUI router.
using System;
using OrvikEngine;

namespace Game
{
    public class GUIHost : MonoBehaviour
    {
        public static Action<GUIHost> Run;

        void OnGUI()
        {
            if (Run != null)
                Run(this);
        }
    }
}
