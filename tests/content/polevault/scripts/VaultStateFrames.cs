// Test content: prints the frame of every pole vault athlete state change, so that a scripted run
// can place its gestures.
using OrvikEngine;
using PolevaultEvent;

namespace ContentTestScripts
{
    public class VaultStateFrames : MonoBehaviour
    {
        void Start()
        {
            IPolevaultController controller = PolevaultLocator.FindController();
            if (controller != null)
                controller.PlayerStateChanged += state => GameLog.Print("Vault state " + state + " at frame " + Time.frameCount);
        }
    }
}
