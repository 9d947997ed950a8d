// A curve of keyframes. The object owns one engine curve, made by its constructor and freed by
// its finalizer.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class AnimationCurve
    {
        internal IntPtr m_Ptr;

        public AnimationCurve(params Keyframe[] keys)
        {
            Init(keys);
        }

        public AnimationCurve()
        {
            Init(null);
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        // A copy of every key, in time order; setting replaces them all (null clears the curve).
        public Keyframe[] keyArray
        {
            get { return GetKeys(); }
            set { SetKeys(value); }
        }

        public extern int length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Wrapping evaluation by the curve's pre- and post-wrap modes.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float Evaluate(float time);

        // A key with automatic slopes; -1 when a key has that time.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int AddKey(float time, float value);

        public int AddKey(Keyframe key)
        {
            return AddKey_Internal(key);
        }

        int AddKey_Internal(Keyframe key)
        {
            return INTERNAL_CALL_AddKey_Internal(this, ref key);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static int INTERNAL_CALL_AddKey_Internal(AnimationCurve self, ref Keyframe key);

        // The key's new index.
        public int MoveKey(int index, Keyframe key)
        {
            return INTERNAL_CALL_MoveKey(this, index, ref key);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static int INTERNAL_CALL_MoveKey(AnimationCurve self, int index, ref Keyframe key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RemoveKey(int index);

        public Keyframe this[int index]
        {
            get { return GetKeyAt(index); }
        }

        public Keyframe GetKeyAt(int index)
        {
            Keyframe key;
            GetKey_Internal(index, out key);
            return key;
        }

        // The key comes back through an out parameter: a 16-byte result by value breaks the
        // runtime's reflection invoke.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetKey_Internal(int index, out Keyframe key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SmoothTangents(int index, float weight);

        public extern WrapMode preWrapMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern WrapMode postWrapMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // From (startTime, startValue) to (endTime, endValue) in a straight line, flat outside.
        public static AnimationCurve FromLine(float startTime, float startValue, float endTime, float endValue)
        {
            float slope = (float)(((double)endValue - startValue) / ((double)endTime - startTime));
            Keyframe[] keys = { new Keyframe(startTime, startValue, 0, slope), new Keyframe(endTime, endValue, slope, 0) };
            return new AnimationCurve(keys);
        }

        // From (startTime, startValue) to (endTime, endValue) with flat ends.
        public static AnimationCurve FromFlatEnds(float startTime, float startValue, float endTime, float endValue)
        {
            Keyframe[] keys = { new Keyframe(startTime, startValue), new Keyframe(endTime, endValue) };
            return new AnimationCurve(keys);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init(Keyframe[] keys);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Keyframe[] GetKeys();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetKeys(Keyframe[] keys);
    }
}
