// A two-component float vector. == is tolerant (closer than about 1e-5); Equals is exact.
using System;

namespace OrvikEngine
{
    public struct Vector2
    {
        // The float square of 1e-5: vectors closer than this squared distance compare ==.
        internal const float kEqualSqrDistance = 9.9999994e-11f;

        public float x;
        public float y;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    default: throw new IndexOutOfRangeException("Invalid Vector2 index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Vector2 index!");
                }
            }
        }

        public static Vector2 Zero { get { return new Vector2(0f, 0f); } }
        public static Vector2 One { get { return new Vector2(1f, 1f); } }
        public static Vector2 Up { get { return new Vector2(0f, 1f); } }
        public static Vector2 Right { get { return new Vector2(1f, 0f); } }

        public static implicit operator Vector3(Vector2 v) { return new Vector3(v.x, v.y, 0f); }
        public static implicit operator Vector2(Vector3 v) { return new Vector2(v.x, v.y); }

        public static Vector2 operator +(Vector2 a, Vector2 b) { return new Vector2(a.x + b.x, a.y + b.y); }
        public static Vector2 operator -(Vector2 a, Vector2 b) { return new Vector2(a.x - b.x, a.y - b.y); }
        public static Vector2 operator -(Vector2 a) { return new Vector2(-a.x, -a.y); }
        public static Vector2 operator *(Vector2 a, float d) { return new Vector2(a.x * d, a.y * d); }
        public static Vector2 operator *(float d, Vector2 a) { return new Vector2(d * a.x, d * a.y); }
        public static Vector2 operator /(Vector2 a, float d) { return new Vector2(a.x / d, a.y / d); }
        public static bool operator ==(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) < kEqualSqrDistance; }
        public static bool operator !=(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) >= kEqualSqrDistance; }

        public static Vector2 Scale(Vector2 a, Vector2 b) { return new Vector2(a.x * b.x, a.y * b.y); }

        public void ScaleInPlace(Vector2 scale)
        {
            x *= scale.x;
            y *= scale.y;
        }

        public static Vector2 Min(Vector2 a, Vector2 b)
        {
            return new Vector2(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y));
        }
        public static Vector2 Max(Vector2 a, Vector2 b)
        {
            return new Vector2(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
        }

        public static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
        public float Length { get { return Mathf.Sqrt(x * x + y * y); } }
        public float SqrLength { get { return x * x + y * y; } }
        public static float SqrMagnitude(Vector2 a) { return a.x * a.x + a.y * a.y; }
        public float SqrMagnitude() { return x * x + y * y; }
        public static float Distance(Vector2 a, Vector2 b) { return (a - b).Length; }

        public static float Angle(Vector2 from, Vector2 to)
        {
            return Mathf.Acos(Mathf.Clamp(Dot(from.Normalized, to.Normalized), -1f, 1f)) * Mathf.Rad2Deg;
        }

        // Divides by the length when it exceeds 1e-5; otherwise (NaN included) the vector becomes zero.
        public void NormalizeInPlace()
        {
            float length = Length;
            if (length > 1E-05f)
                this = this / length;
            else
                this = Zero;
        }

        public Vector2 Normalized
        {
            get
            {
                Vector2 result = this;
                result.NormalizeInPlace();
                return result;
            }
        }

        public static Vector2 ClampLength(Vector2 vector, float maxLength)
        {
            if (vector.SqrLength > maxLength * maxLength)
                return vector.Normalized * maxLength;
            return vector;
        }

        public static Vector2 Lerp(Vector2 a, Vector2 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }

        public static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
        {
            Vector2 difference = target - current;
            float length = difference.Length;
            if (length <= maxDistanceDelta || length == 0f)
                return target;
            return current + difference / length * maxDistanceDelta;
        }

        public override string ToString()
        {
            return String.Format("({0:F1}, {1:F1})", x, y);
        }

        public string ToString(string format)
        {
            return String.Format("({0}, {1})", x.ToString(format), y.ToString(format));
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }
    }
}
