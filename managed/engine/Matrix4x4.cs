// A 4x4 float matrix with the engine's Matrix4x4f layout: column-major, element (row, column) at
// index row + 4 * column, translation at indices 12 to 14. Internal calls exchange it as a plain
// 64-byte copy.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public struct Matrix4x4
    {
        // Declared in memory order: column by column.
        public float m00;
        public float m10;
        public float m20;
        public float m30;
        public float m01;
        public float m11;
        public float m21;
        public float m31;
        public float m02;
        public float m12;
        public float m22;
        public float m32;
        public float m03;
        public float m13;
        public float m23;
        public float m33;

        // Storage index 0..15; the unsigned test rejects negative indices too.
        public float this[int index]
        {
            get
            {
                if ((uint)index >= 16u)
                    throw new IndexOutOfRangeException("Invalid matrix index!");
                switch (index)
                {
                    case 0: return m00;
                    case 1: return m10;
                    case 2: return m20;
                    case 3: return m30;
                    case 4: return m01;
                    case 5: return m11;
                    case 6: return m21;
                    case 7: return m31;
                    case 8: return m02;
                    case 9: return m12;
                    case 10: return m22;
                    case 11: return m32;
                    case 12: return m03;
                    case 13: return m13;
                    case 14: return m23;
                    case 15: return m33;
                    default: return m33;
                }
            }
            set
            {
                if ((uint)index >= 16u)
                    throw new IndexOutOfRangeException("Invalid matrix index!");
                switch (index)
                {
                    case 0: m00 = value; break;
                    case 1: m10 = value; break;
                    case 2: m20 = value; break;
                    case 3: m30 = value; break;
                    case 4: m01 = value; break;
                    case 5: m11 = value; break;
                    case 6: m21 = value; break;
                    case 7: m31 = value; break;
                    case 8: m02 = value; break;
                    case 9: m12 = value; break;
                    case 10: m22 = value; break;
                    case 11: m32 = value; break;
                    case 12: m03 = value; break;
                    case 13: m13 = value; break;
                    case 14: m23 = value; break;
                    case 15: m33 = value; break;
                    default: m33 = value; break;
                }
            }
        }

        // Only the combined index row + 4 * column is checked, not row and column one by one.
        public float this[int row, int column]
        {
            get { return this[row + column * 4]; }
            set { this[row + column * 4] = value; }
        }

        public Vector4 GetColumn(int i) { return new Vector4(this[0, i], this[1, i], this[2, i], this[3, i]); }
        public Vector4 GetRow(int i) { return new Vector4(this[i, 0], this[i, 1], this[i, 2], this[i, 3]); }

        public void SetColumn(int i, Vector4 v)
        {
            this[0, i] = v.x;
            this[1, i] = v.y;
            this[2, i] = v.z;
            this[3, i] = v.w;
        }

        public void SetRow(int i, Vector4 v)
        {
            this[i, 0] = v.x;
            this[i, 1] = v.y;
            this[i, 2] = v.z;
            this[i, 3] = v.w;
        }

        // The full projective transform; a point on the plane w = 0 gives non-finite components.
        public Vector3 MultiplyPoint(Vector3 v)
        {
            Vector3 result;
            result.x = m00 * v.x + m01 * v.y + m02 * v.z + m03;
            result.y = m10 * v.x + m11 * v.y + m12 * v.z + m13;
            result.z = m20 * v.x + m21 * v.y + m22 * v.z + m23;
            float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
            w = 1f / w;
            result.x *= w;
            result.y *= w;
            result.z *= w;
            return result;
        }

        // The affine transform: row 3 is ignored, so there is no division.
        public Vector3 MultiplyPoint3x4(Vector3 v)
        {
            Vector3 result;
            result.x = m00 * v.x + m01 * v.y + m02 * v.z + m03;
            result.y = m10 * v.x + m11 * v.y + m12 * v.z + m13;
            result.z = m20 * v.x + m21 * v.y + m22 * v.z + m23;
            return result;
        }

        public Vector3 MultiplyVector(Vector3 v)
        {
            Vector3 result;
            result.x = m00 * v.x + m01 * v.y + m02 * v.z;
            result.y = m10 * v.x + m11 * v.y + m12 * v.z;
            result.z = m20 * v.x + m21 * v.y + m22 * v.z;
            return result;
        }

        // Each element sums its four products in double, in order, and rounds once to float.
        public static Matrix4x4 operator *(Matrix4x4 a, Matrix4x4 b)
        {
            Matrix4x4 result;
            result.m00 = (float)((double)a.m00 * b.m00 + (double)a.m01 * b.m10 +
                                 (double)a.m02 * b.m20 + (double)a.m03 * b.m30);
            result.m10 = (float)((double)a.m10 * b.m00 + (double)a.m11 * b.m10 +
                                 (double)a.m12 * b.m20 + (double)a.m13 * b.m30);
            result.m20 = (float)((double)a.m20 * b.m00 + (double)a.m21 * b.m10 +
                                 (double)a.m22 * b.m20 + (double)a.m23 * b.m30);
            result.m30 = (float)((double)a.m30 * b.m00 + (double)a.m31 * b.m10 +
                                 (double)a.m32 * b.m20 + (double)a.m33 * b.m30);
            result.m01 = (float)((double)a.m00 * b.m01 + (double)a.m01 * b.m11 +
                                 (double)a.m02 * b.m21 + (double)a.m03 * b.m31);
            result.m11 = (float)((double)a.m10 * b.m01 + (double)a.m11 * b.m11 +
                                 (double)a.m12 * b.m21 + (double)a.m13 * b.m31);
            result.m21 = (float)((double)a.m20 * b.m01 + (double)a.m21 * b.m11 +
                                 (double)a.m22 * b.m21 + (double)a.m23 * b.m31);
            result.m31 = (float)((double)a.m30 * b.m01 + (double)a.m31 * b.m11 +
                                 (double)a.m32 * b.m21 + (double)a.m33 * b.m31);
            result.m02 = (float)((double)a.m00 * b.m02 + (double)a.m01 * b.m12 +
                                 (double)a.m02 * b.m22 + (double)a.m03 * b.m32);
            result.m12 = (float)((double)a.m10 * b.m02 + (double)a.m11 * b.m12 +
                                 (double)a.m12 * b.m22 + (double)a.m13 * b.m32);
            result.m22 = (float)((double)a.m20 * b.m02 + (double)a.m21 * b.m12 +
                                 (double)a.m22 * b.m22 + (double)a.m23 * b.m32);
            result.m32 = (float)((double)a.m30 * b.m02 + (double)a.m31 * b.m12 +
                                 (double)a.m32 * b.m22 + (double)a.m33 * b.m32);
            result.m03 = (float)((double)a.m00 * b.m03 + (double)a.m01 * b.m13 +
                                 (double)a.m02 * b.m23 + (double)a.m03 * b.m33);
            result.m13 = (float)((double)a.m10 * b.m03 + (double)a.m11 * b.m13 +
                                 (double)a.m12 * b.m23 + (double)a.m13 * b.m33);
            result.m23 = (float)((double)a.m20 * b.m03 + (double)a.m21 * b.m13 +
                                 (double)a.m22 * b.m23 + (double)a.m23 * b.m33);
            result.m33 = (float)((double)a.m30 * b.m03 + (double)a.m31 * b.m13 +
                                 (double)a.m32 * b.m23 + (double)a.m33 * b.m33);
            return result;
        }

        public static Vector4 operator *(Matrix4x4 a, Vector4 v)
        {
            Vector4 result;
            result.x = a.m00 * v.x + a.m01 * v.y + a.m02 * v.z + a.m03 * v.w;
            result.y = a.m10 * v.x + a.m11 * v.y + a.m12 * v.z + a.m13 * v.w;
            result.z = a.m20 * v.x + a.m21 * v.y + a.m22 * v.z + a.m23 * v.w;
            result.w = a.m30 * v.x + a.m31 * v.y + a.m32 * v.z + a.m33 * v.w;
            return result;
        }

        public static Matrix4x4 Scale(Vector3 v)
        {
            Matrix4x4 m = Zero;
            m.m00 = v.x;
            m.m11 = v.y;
            m.m22 = v.z;
            m.m33 = 1f;
            return m;
        }

        public static Matrix4x4 Zero { get { return new Matrix4x4(); } }

        public static Matrix4x4 Identity
        {
            get
            {
                Matrix4x4 m = new Matrix4x4();
                m.m00 = 1f;
                m.m11 = 1f;
                m.m22 = 1f;
                m.m33 = 1f;
                return m;
            }
        }

        public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            return INTERNAL_CALL_TRS(ref pos, ref q, ref s);
        }
        public void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { this = TRS(pos, q, s); }

        // The zero matrix when m is singular.
        public static Matrix4x4 Inverse(Matrix4x4 m) { return INTERNAL_CALL_Inverse(ref m); }
        public static Matrix4x4 Transpose(Matrix4x4 m) { return INTERNAL_CALL_Transpose(ref m); }

        // False, with result all zeros, when m is singular.
        public static bool Invert(Matrix4x4 m, out Matrix4x4 result) { return INTERNAL_CALL_Invert(ref m, out result); }

        public Matrix4x4 Inverted { get { return Inverse(this); } }
        public Matrix4x4 Transposed { get { return Transpose(this); } }

        // Every element within 1e-5 of the identity's.
        public extern bool isIdentity
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

        // fov is the vertical field of view in degrees.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Matrix4x4 INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Invert(ref Matrix4x4 inMatrix, out Matrix4x4 dest);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Matrix4x4 INTERNAL_CALL_Inverse(ref Matrix4x4 m);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Matrix4x4 INTERNAL_CALL_Transpose(ref Matrix4x4 m);

        public static bool operator ==(Matrix4x4 a, Matrix4x4 b)
        {
            for (int i = 0; i < 4; i++)
            {
                if (!(a.GetColumn(i) == b.GetColumn(i)))
                    return false;
            }
            return true;
        }

        public static bool operator !=(Matrix4x4 a, Matrix4x4 b) { return !(a == b); }

        // Row by row, so the translation ends the first three rows.
        public override string ToString()
        {
            return String.Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n" +
                                 "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                                 RowOrder(null));
        }

        public string ToString(string format)
        {
            return String.Format("{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n" +
                                 "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n",
                                 RowOrder(format));
        }

        object[] RowOrder(string format)
        {
            object[] values = new object[16];
            for (int r = 0; r < 4; r++)
            {
                for (int c = 0; c < 4; c++)
                {
                    float value = this[r, c];
                    values[r * 4 + c] = format == null ? (object)value : value.ToString(format);
                }
            }
            return values;
        }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
                   (GetColumn(3).GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 m = (Matrix4x4)other;
            for (int i = 0; i < 4; i++)
            {
                if (!GetColumn(i).Equals(m.GetColumn(i)))
                    return false;
            }
            return true;
        }
    }
}
