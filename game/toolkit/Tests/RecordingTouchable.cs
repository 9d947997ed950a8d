// A touch control that writes down the calls the root makes to it, with positions rounded to
// whole pixels: "began x,y", "moved x,y", "ended x,y in" or "ended x,y out".
using System.Collections.Generic;
using OrvikEngine;

namespace ToolkitTests
{
    public class RecordingTouchable : UITouchableSprite
    {
        public readonly List<string> calls = new List<string>();

        public RecordingTouchable(float x, float y, float width, float height, int depth)
            : base(x, y, width, height, depth, UVRect.zero)
        {
        }

        public override void OnTouchBegan(Vector2 position)
        {
            base.OnTouchBegan(position);
            calls.Add("began " + At(position));
        }

        public override void OnTouchMoved(Vector2 position)
        {
            base.OnTouchMoved(position);
            calls.Add("moved " + At(position));
        }

        public override void OnTouchEnded(Vector2 position, bool inside)
        {
            base.OnTouchEnded(position, inside);
            calls.Add("ended " + At(position) + (inside ? " in" : " out"));
        }

        public string[] Take()
        {
            string[] taken = calls.ToArray();
            calls.Clear();
            return taken;
        }

        static string At(Vector2 position)
        {
            return Mathf.RoundToInt(position.x) + "," + Mathf.RoundToInt(position.y);
        }
    }
}
