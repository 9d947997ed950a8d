// Prints every serialized field from Start, one line each, as the content set them.
using System;
using System.Collections.Generic;
using System.Text;
using OrvikEngine;

namespace Fields
{
    public enum Mode : byte { Off, On, Auto }
    public enum Level { Low = 1, High = 2 }

    [Serializable]
    public class Stats
    {
        public int hp = 100;
        public string title = "none";
        public Component owner;
    }

    public class Target : MonoBehaviour
    {
        public int id;
    }

    public class FieldPrinter : MonoBehaviour
    {
        public bool flag;
        public byte small;
        public int count;
        public float ratio;
        public double precise;
        public string title;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Rect rect;
        public Quaternion rotation;
        public Matrix4x4 matrix;
        public Color color;
        public LayerMask mask;
        public Mode mode;
        public Level level;
        public AnimationCurve curve;
        public Component self;
        public Target target;
        public TextAsset text;
        public Stats stats;
        public int[] ints;
        public List<float> floats;
        public bool[] bools;
        public string[] names;
        public List<Vector3> points;
        public Target[] targets;
        public List<Stats> statsList;
        public int untouched = 5; // not in the content: keeps what the constructor leaves

        static string Join<T>(IEnumerable<T> items)
        {
            StringBuilder s = new StringBuilder();
            foreach (T item in items) s.Append(s.Length == 0 ? "" : ",").Append(item == null ? "null" : item.ToString());
            return s.ToString();
        }

        static string Describe(Stats s)
        {
            return s.hp + "/" + s.title + "/" + (s.owner == null ? "null" : s.owner.GetType().Name);
        }

        void Print(string name, object value)
        {
            Console.WriteLine("field " + name + "=" + value);
        }

        void Start()
        {
            Print("flag", flag);
            Print("small", small);
            Print("count", count);
            Print("ratio", ratio);
            Print("precise", precise);
            Print("title", title);
            Print("v2", v2);
            Print("v3", v3);
            Print("v4", v4);
            Print("rect", rect.X + "," + rect.Y + "," + rect.Width + "," + rect.Height);
            Print("rotation", rotation.x + "," + rotation.y + "," + rotation.z + "," + rotation.w);
            Print("matrix", matrix.m00 + "," + matrix.m01 + "," + matrix.m10 + "," + matrix.m33);
            Print("color", color.r + "," + color.g + "," + color.b + "," + color.a);
            Print("mask", (int)mask);
            Print("mode", mode);
            Print("level", level);
            StringBuilder keys = new StringBuilder();
            foreach (Keyframe k in curve.keyArray) keys.Append(k.time + ":" + k.value + ":" + k.inSlope + ":" + k.outSlope + ";");
            Print("curve", keys.ToString());
            Print("self", self == null ? "null" : self.GetType().Name);
            Print("target", target == null ? "null" : "Target " + target.id);
            Print("text", text == null ? "null" : text.text);
            Print("stats", Describe(stats));
            Print("ints", Join(ints));
            Print("floats", Join(floats) + " count " + floats.Count);
            Print("bools", Join(bools));
            Print("names", Join(names));
            Print("points", Join(points));
            Print("targets", targets.Length + " " + (targets[0] == target) + " " + (targets[1] == null));
            StringBuilder all = new StringBuilder();
            foreach (Stats s in statsList) all.Append(Describe(s)).Append(";");
            Print("statsList", all.ToString());
            Print("untouched", untouched);
        }
    }
}
