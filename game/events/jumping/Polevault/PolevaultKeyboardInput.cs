// The pole vault bar's drag area and keys. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultKeyboardInput : BarHeightInput
    {
        static readonly Rect s_DragArea = new Rect(200.0f, 60.0f, 624.0f, 480.0f);

        protected override Rect DragArea { get { return s_DragArea; } }
        protected override string RaiseKey { get { return "up"; } }
        protected override string LowerKey { get { return "down"; } }
        protected override string ConfirmKey { get { return "return"; } }

        protected override IBarHeightStepper FindStepper()
        {
            return PolevaultLocator.FindHeightStepper();
        }
    }
}
