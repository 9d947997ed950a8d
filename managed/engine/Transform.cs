// The position, rotation and scale of a game object and its place in the scene's tree. Every
// value lives in the engine; each read is a fresh call. Angles are in degrees unless a member says
// otherwise.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class Transform : Component, IEnumerable
    {
        // Degrees to radians, as the radian calls take them.
        const float kDegToRad = 0.017453292f;

        protected Transform()
        {
        }

        // The hot pose members try the unchecked call on the cached pointer first; it declines
        // for a dead object or when the engine would have to load or notify, and then the
        // ordinary call does the work (and raises for a dead object).
        public Vector3 position
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                Vector3 value;
                if (!INTERNAL_TryGetPosition(m_CachedPtr, out value))
                    INTERNAL_get_position(out value);
                return value;
            }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set
            {
                if (!INTERNAL_TrySetPosition(m_CachedPtr, ref value))
                    INTERNAL_set_position(ref value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_TryGetPosition(IntPtr self, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_TrySetPosition(IntPtr self, ref Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_position(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_position(ref Vector3 value);

        public Vector3 localPosition
        {
            get { Vector3 value; INTERNAL_get_localPosition(out value); return value; }
            set { INTERNAL_set_localPosition(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_localPosition(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_localPosition(ref Vector3 value);

        public Vector3 eulerAngles
        {
            get { return rotation.EulerAngles; }
            set { rotation = Quaternion.Euler(value); }
        }

        public Vector3 localEulerAngles
        {
            get { Vector3 value; INTERNAL_get_localEulerAngles(out value); return value; }
            set { INTERNAL_set_localEulerAngles(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_localEulerAngles(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_localEulerAngles(ref Vector3 value);

        public Vector3 right
        {
            get { return rotation * Vector3.Right; }
            set { rotation = Quaternion.FromToRotation(Vector3.Right, value); }
        }

        public Vector3 up
        {
            get { return rotation * Vector3.Up; }
            set { rotation = Quaternion.FromToRotation(Vector3.Up, value); }
        }

        public Vector3 forward
        {
            get { return rotation * Vector3.Forward; }
            set { rotation = Quaternion.LookRotation(value, Vector3.Up); }
        }

        public Quaternion rotation
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                Quaternion value;
                if (!INTERNAL_TryGetRotation(m_CachedPtr, out value))
                    INTERNAL_get_rotation(out value);
                return value;
            }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set
            {
                if (!INTERNAL_TrySetRotation(m_CachedPtr, ref value))
                    INTERNAL_set_rotation(ref value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_TryGetRotation(IntPtr self, out Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_TrySetRotation(IntPtr self, ref Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_rotation(out Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_rotation(ref Quaternion value);

        public Quaternion localRotation
        {
            get { Quaternion value; INTERNAL_get_localRotation(out value); return value; }
            set { INTERNAL_set_localRotation(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_localRotation(out Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_localRotation(ref Quaternion value);

        public Vector3 localScale
        {
            get { Vector3 value; INTERNAL_get_localScale(out value); return value; }
            set { INTERNAL_set_localScale(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_localScale(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_localScale(ref Vector3 value);

        public Vector3 lossyScale
        {
            get { Vector3 value; INTERNAL_get_lossyScale(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_lossyScale(out Vector3 value);

        public Matrix4x4 worldToLocalMatrix
        {
            get { Matrix4x4 value; INTERNAL_get_worldToLocalMatrix(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_worldToLocalMatrix(out Matrix4x4 value);

        public Matrix4x4 localToWorldMatrix
        {
            get { Matrix4x4 value; INTERNAL_get_localToWorldMatrix(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_localToWorldMatrix(out Matrix4x4 value);

        // Null at the root. Setting keeps the world pose; a destroyed parent detaches, and a parent
        // below this transform is refused.
        public extern Transform parent
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Transform root
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int childCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Space.World moves along the world axes; any other value along this transform's own.
        public void Translate(Vector3 translation)
        {
            Translate(translation, Space.Self);
        }

        public void Translate(Vector3 translation, Space relativeTo)
        {
            if (relativeTo == Space.World)
                position += translation;
            else
                position += TransformDirection(translation);
        }

        public void Translate(float x, float y, float z)
        {
            Translate(x, y, z, Space.Self);
        }

        public void Translate(float x, float y, float z, Space relativeTo)
        {
            Translate(new Vector3(x, y, z), relativeTo);
        }

        // Along relativeTo's axes; along the world axes when it is null or destroyed.
        public void Translate(Vector3 translation, Transform relativeTo)
        {
            if (relativeTo)
                position += relativeTo.TransformDirection(translation);
            else
                position += translation;
        }

        public void Translate(float x, float y, float z, Transform relativeTo)
        {
            Translate(new Vector3(x, y, z), relativeTo);
        }

        public void Rotate(Vector3 eulerAngles)
        {
            Rotate(eulerAngles, Space.Self);
        }

        // Space.Self turns about the own axes; any other value about the world axes.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public void Rotate(Vector3 eulerAngles, Space relativeTo)
        {
            if (relativeTo == Space.Self)
                Rotate(eulerAngles.x, eulerAngles.y, eulerAngles.z);
            else
                RotateAboutWorldAxes(eulerAngles);
        }

        void RotateAboutWorldAxes(Vector3 eulerAngles)
        {
            Quaternion q = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
            Quaternion r = rotation;
            rotation = r * (Quaternion.Inverse(r) * q * r);
        }

        // The other overloads end here. The angles travel as floats, not as a vector: each
        // inlined level copies a vector argument field by field.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public void Rotate(float xAngle, float yAngle, float zAngle)
        {
            // One call instead of three: scripts turn objects every frame.
            Vector3 radians;
            radians.x = xAngle * Mathf.Deg2Rad;
            radians.y = yAngle * Mathf.Deg2Rad;
            radians.z = zAngle * Mathf.Deg2Rad;
            if (!INTERNAL_TryRotateLocalEuler(m_CachedPtr, ref radians))
                INTERNAL_CALL_RotateLocalEuler(this, ref radians);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
        {
            if (relativeTo == Space.Self)
                Rotate(xAngle, yAngle, zAngle);
            else
                RotateAboutWorldAxes(new Vector3(xAngle, yAngle, zAngle));
        }

        public void Rotate(Vector3 axis, float angle)
        {
            Rotate(axis, angle, Space.Self);
        }

        public void Rotate(Vector3 axis, float angle, Space relativeTo)
        {
            if (relativeTo == Space.Self)
                RotateAround(transform.TransformDirection(axis), angle * kDegToRad);
            else
                RotateAround(axis, angle * kDegToRad);
        }

        // Moves around the point, then turns by the same angle about the world axis.
        public void RotateAround(Vector3 point, Vector3 axis, float angle)
        {
            Vector3 p = position;
            Quaternion q = Quaternion.AngleAxis(angle, axis);
            position = point + q * (p - point);
            RotateAround(axis, angle * kDegToRad);
        }

        // Turns about a world axis through the own position; radians.
        public void RotateAround(Vector3 axis, float angle)
        {
            INTERNAL_CALL_RotateAround(this, ref axis, angle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_RotateAround(Transform self, ref Vector3 axis, float angle);

        // Turns about an axis of the parent's space; radians.
        public void RotateAroundLocal(Vector3 axis, float angle)
        {
            INTERNAL_CALL_RotateAroundLocal(this, ref axis, angle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_RotateLocalEuler(Transform self, ref Vector3 radians);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_TryRotateLocalEuler(IntPtr self, ref Vector3 radians);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_RotateAroundLocal(Transform self, ref Vector3 axis, float angle);

        public void LookAt(Transform target)
        {
            LookAt(target, Vector3.Up);
        }

        // Nothing when the target is null or destroyed.
        public void LookAt(Transform target, Vector3 worldUp)
        {
            if (target)
                LookAt(target.position, worldUp);
        }

        public void LookAt(Vector3 worldPosition, Vector3 worldUp)
        {
            INTERNAL_CALL_LookAt(this, ref worldPosition, ref worldUp);
        }

        public void LookAt(Vector3 worldPosition)
        {
            LookAt(worldPosition, Vector3.Up);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_LookAt(Transform self, ref Vector3 worldPosition, ref Vector3 worldUp);

        public Vector3 TransformDirection(Vector3 direction)
        {
            Vector3 value;
            INTERNAL_CALL_TransformDirection(this, ref direction, out value);
            return value;
        }

        public Vector3 TransformDirection(float x, float y, float z)
        {
            return TransformDirection(new Vector3(x, y, z));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_TransformDirection(Transform self, ref Vector3 direction, out Vector3 value);

        public Vector3 InverseTransformDirection(Vector3 direction)
        {
            Vector3 value;
            INTERNAL_CALL_InverseTransformDirection(this, ref direction, out value);
            return value;
        }

        public Vector3 InverseTransformDirection(float x, float y, float z)
        {
            return InverseTransformDirection(new Vector3(x, y, z));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_InverseTransformDirection(Transform self, ref Vector3 direction,
                                                                   out Vector3 value);

        public Vector3 TransformPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_TransformPoint(this, ref position, out value);
            return value;
        }

        public Vector3 TransformPoint(float x, float y, float z)
        {
            return TransformPoint(new Vector3(x, y, z));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_TransformPoint(Transform self, ref Vector3 position, out Vector3 value);

        public Vector3 InverseTransformPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_InverseTransformPoint(this, ref position, out value);
            return value;
        }

        public Vector3 InverseTransformPoint(float x, float y, float z)
        {
            return InverseTransformPoint(new Vector3(x, y, z));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_InverseTransformPoint(Transform self, ref Vector3 position, out Vector3 value);

        // Every child goes to the root, keeping its world pose.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void DetachChildren();

        // The transform at a path of child names below this one ("a/b"), or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Transform Find(string name);

        public Transform FindChild(string name)
        {
            return Find(name);
        }

        // True when parent is this transform or one of its ancestors.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool IsChildOf(Transform parent);

        // Throws "Transform child out of bounds" outside 0 to childCount - 1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Transform GetChild(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetChildCount();

        // The children in child order; the count is read again at every step.
        public IEnumerator GetEnumerator()
        {
            return new TransformEnumerator(this);
        }
    }
}
