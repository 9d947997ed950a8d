// Scripts whose fields the script field serialization tests write, read and describe
// (Runtime/Mono/MonoBehaviourSerializationTests.cpp, the fuzz target and the benchmarks).
using System;
using System.Collections.Generic;
using System.Text;
using OrvikEngine;

namespace SerializeFixture
{
    public enum ByteKind : byte { A, B, C }
    public enum IntKind { X = 1, Y = 2, Z = 3 }
    public enum ShortKind : short { P, Q }

    [Serializable]
    public class Inner
    {
        public int number = 5;
        public string label = "inner";
        public Component target;
        public Inner again; // its own class: skipped
    }

    public class Target : MonoBehaviour
    {
        public int id;
    }

    public class Other : MonoBehaviour
    {
    }

    public class BaseKinds : MonoBehaviour
    {
        public int baseValue = 3;
        int baseHidden = 4;
        public int BaseHidden { get { return baseHidden; } }
    }

    // Every supported kind, then kinds that are skipped.
    public class AllKinds : BaseKinds
    {
        public bool flag = true;
        public byte small = 7;
        public int count = 42;
        public float ratio = 0.5f;
        public double precise = 2.25;
        public string title = "hello";
        public string nothing;
        public Vector2 v2 = new Vector2(1, 2);
        public Vector3 v3 = new Vector3(1, 2, 3);
        public Vector4 v4 = new Vector4(1, 2, 3, 4);
        public Rect rect = new Rect(1, 2, 3, 4);
        public Quaternion rotation = new Quaternion(0, 0, 0, 1);
        public Matrix4x4 matrix;
        public Color color = new Color(0.25f, 0.5f, 0.75f, 1);
        public LayerMask mask = 5;
        public ByteKind byteKind = ByteKind.C;
        public IntKind intKind = IntKind.Y;
        public AnimationCurve curve;
        public Component engineRef;
        public Target scriptRef;
        public Inner inner;
        public int[] ints;
        public float[] floats;
        public byte[] bytes;
        public bool[] bools;
        public string[] strings;
        public Vector3[] points;
        public Matrix4x4[] matrices;
        public ByteKind[] byteKinds;
        public IntKind[] intKinds;
        public List<int> intList;
        public List<Vector3> pointList;
        public List<string> stringList;
        public Component[] engineRefs;
        public List<Target> scriptRefList;
        public Inner[] inners;
        public List<Inner> innerList;
        [SerializeField] int shown = 9;
        [HideInInspector] public int hiddenInInspector = 11;

        public long big = 1;
        public Color32 color32;
        public double[] doubles;
        public static int shared = 1;
        public readonly int fixedValue = 1;
        public const int kConst = 2;
        int hidden = 3;
        [NonSerialized] public int transient = 4;
        public ShortKind shortKind;
        public AllKinds self; // a reference: script classes are engine objects
        public AnimationCurve[] curves;
        public int[][] jagged;

        public int Hidden { get { return hidden; } }

        // Values other than the defaults in every serialized field.
        public void Fill(Component engine, Target script)
        {
            FillValues();
            engineRef = engine; scriptRef = script; inner.target = engine;
            engineRefs = new Component[] { engine, null, script };
            scriptRefList = new List<Target>(); scriptRefList.Add(script); scriptRefList.Add(null);
        }

        // Every serialized field but the references.
        public void FillValues()
        {
            flag = false; small = 200; count = -5; ratio = 1.5f; precise = -0.125; title = "héllo"; nothing = null;
            v2 = new Vector2(5, 6); v3 = new Vector3(7, 8, 9); v4 = new Vector4(-1, -2, -3, -4);
            rect = new Rect(10, 20, 30, 40); rotation = new Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
            matrix.m01 = 2; matrix.m23 = 7; color = new Color(1, 0, 0, 0.5f); mask = 1 << 9;
            byteKind = ByteKind.B; intKind = IntKind.Z;
            curve = new AnimationCurve(new Keyframe(0, 1), new Keyframe(2, 3, 0.5f, -0.5f));
            inner = new Inner(); inner.number = 77; inner.label = "nested";
            ints = new int[] { 1, -2, 3 }; floats = new float[] { 0.5f, 1.5f }; bytes = new byte[] { 1, 2, 3, 4, 5 };
            bools = new bool[] { true, false, true }; strings = new string[] { "a", null, "ccc" };
            points = new Vector3[] { new Vector3(1, 1, 1), new Vector3(2, 2, 2) };
            Matrix4x4 m = new Matrix4x4(); m.m10 = 3; m.m32 = 4; matrices = new Matrix4x4[] { m, m };
            byteKinds = new ByteKind[] { ByteKind.C, ByteKind.A }; intKinds = new IntKind[] { IntKind.Z };
            intList = new List<int>(8); intList.Add(4); intList.Add(5);
            pointList = new List<Vector3>(); pointList.Add(new Vector3(3, 2, 1));
            stringList = new List<string>(); stringList.Add("x"); stringList.Add("yy");
            Inner a = new Inner(); a.number = 1; Inner b = new Inner(); b.label = "b";
            inners = new Inner[] { a, b };
            innerList = new List<Inner>(); innerList.Add(b);
            shown = 99; hiddenInInspector = 12; baseValue = 33;
        }

        static string Keys(AnimationCurve c)
        {
            if (c == null) return "null";
            StringBuilder s = new StringBuilder();
            foreach (Keyframe k in c.keyArray) s.Append(k.time + ":" + k.value + ":" + k.inSlope + ":" + k.outSlope + " ");
            return s.ToString();
        }

        static string Join<T>(IEnumerable<T> items)
        {
            if (items == null) return "null";
            StringBuilder s = new StringBuilder("[");
            foreach (T item in items) s.Append(item == null ? "" : item.ToString()).Append(",");
            return s.Append("]").ToString();
        }

        static string Ref(OrvikEngine.Object o)
        {
            return o == null ? "null" : o.GetInstanceID().ToString();
        }

        static string Inners(IEnumerable<Inner> items)
        {
            if (items == null) return "null";
            StringBuilder s = new StringBuilder("[");
            foreach (Inner i in items) s.Append(i == null ? "null" : i.number + "/" + i.label + "/" + Ref(i.target)).Append(",");
            return s.Append("]").ToString();
        }

        public string ListState() { return intList.Count + "/" + intList.Capacity; }

        // Every serialized field as text, for comparing two behaviours (a null string is written
        // as an empty one).
        public string Describe()
        {
            StringBuilder s = new StringBuilder();
            s.Append(baseValue).Append('|').Append(flag).Append('|').Append(small).Append('|').Append(count).Append('|');
            s.Append(ratio).Append('|').Append(precise).Append('|').Append(title).Append('|');
            s.Append("'" + nothing + "'").Append('|').Append(v2).Append(v3).Append(v4).Append('|');
            s.Append(rect.X + "," + rect.Y + "," + rect.Width + "," + rect.Height).Append('|').Append(rotation.x + "," + rotation.w).Append('|');
            for (int i = 0; i < 16; ++i) s.Append(matrix[i]).Append(',');
            s.Append('|').Append(color.r + "," + color.a).Append('|').Append((int)mask).Append('|').Append(byteKind).Append(intKind).Append('|');
            s.Append(Keys(curve)).Append('|').Append(Ref(engineRef)).Append('|').Append(Ref(scriptRef)).Append('|');
            s.Append(inner == null ? "null" : inner.number + "/" + inner.label + "/" + Ref(inner.target)).Append('|');
            s.Append(Join(ints)).Append(Join(floats)).Append(Join(bytes)).Append(Join(bools)).Append(Join(strings)).Append('|');
            s.Append(Join(points)).Append('|');
            if (matrices != null) foreach (Matrix4x4 m in matrices) s.Append(m.m10 + "," + m.m32 + ";");
            s.Append('|').Append(Join(byteKinds)).Append(Join(intKinds)).Append(Join(intList)).Append(Join(pointList)).Append(Join(stringList)).Append('|');
            if (engineRefs != null) foreach (Component c in engineRefs) s.Append(Ref(c)).Append(',');
            s.Append('|');
            if (scriptRefList != null) foreach (Target t in scriptRefList) s.Append(Ref(t)).Append(',');
            s.Append('|').Append(Inners(inners)).Append(Inners(innerList)).Append('|').Append(shown).Append('|').Append(hiddenInInspector);
            return s.ToString();
        }
    }

    public class BoolThenInt : MonoBehaviour
    {
        public bool flag = true;
        public int value = 7;
    }

    public class IntList : MonoBehaviour
    {
        public List<int> list;
        public IntList()
        {
            list = new List<int>(8);
            list.Add(1); list.Add(2); list.Add(3);
        }
        public string State() { return list.Count + "/" + list.Capacity + "/" + list[0] + list[1] + list[2]; }
    }

    public class NullString : MonoBehaviour
    {
        public string text;
    }

    public class MatrixField : MonoBehaviour
    {
        public Matrix4x4 matrix;
        public MatrixField() { matrix.m01 = 2; }
    }

    public class ShortEnums : MonoBehaviour
    {
        public int a = 1;
        public ShortKind single;
        public int b = 2;
        public ShortKind[] many;
        public int c = 3;
    }

    [Serializable]
    public class DepthA
    {
        public int before = 1;
        public DepthB child;
        public int after = 2;
    }

    [Serializable]
    public class DepthB
    {
        public int before = 1;
        public DepthA child;
        public int after = 2;
    }

    public class DepthChain : MonoBehaviour
    {
        public DepthA root;
    }

    public class Foo : MonoBehaviour
    {
        public Foo other;
        public Foo[] others;
        public TextAsset text;
    }

    public class Bar : MonoBehaviour
    {
    }

    public class Nested : MonoBehaviour
    {
        public bool flag;
        public Inner[] inners;
    }

    public class CloneSource : MonoBehaviour
    {
        public Component self;
        public Component outside;
        public Inner inner;
        public List<int> list;
    }

    [Serializable]
    public class Small
    {
        public int a;
    }

    [SerializePrivateVariables]
    public class PrivateMarked : MonoBehaviour
    {
        int kept = 1;
        protected int guarded = 2;
    }

    // A large behaviour for the read benchmark and a small one for the per-behaviour figure.
    public class BigArrays : MonoBehaviour
    {
        public List<Vector3> points;
        public float[] values;
        public void Fill(int count)
        {
            points = new List<Vector3>(count);
            values = new float[count];
            for (int i = 0; i < count; ++i) { points.Add(new Vector3(i, i + 1, i + 2)); values[i] = i * 0.5f; }
        }
    }

    public class SmallBehaviour : MonoBehaviour
    {
        public int a = 1;
        public float b = 2;
        public string c = "three";
        public Vector3 d = new Vector3(4, 5, 6);
    }
}
