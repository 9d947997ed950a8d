// An engine component of a game object. Its game-object members act on the game object it is
// attached to and throw when it has none.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class Component : Object
    {
        public Component()
        {
        }

        // Null when the component belongs to no game object.
        public extern GameObject gameObject
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // False without a game object.
        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern string tag
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool CompareTag(string tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);

        public T GetComponent<T>() where T : Component
        {
            return GetComponent(typeof(T)) as T;
        }

        public Component GetComponent(string type)
        {
            return gameObject.GetComponent(type);
        }

        public Component GetComponentInChildren(Type t)
        {
            return gameObject.GetComponentInChildren(t);
        }

        public T GetComponentInChildren<T>() where T : Component
        {
            return gameObject.GetComponentInChildren<T>();
        }

        public Component[] GetComponentsInChildren(Type t)
        {
            return gameObject.GetComponentsInChildren(t);
        }

        public Component[] GetComponentsInChildren(Type t, bool includeInactive)
        {
            return gameObject.GetComponentsInChildren(t, includeInactive);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive) where T : Component
        {
            return gameObject.GetComponentsInChildren<T>(includeInactive);
        }

        public T[] GetComponentsInChildren<T>() where T : Component
        {
            return gameObject.GetComponentsInChildren<T>();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component[] GetComponents(Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Component[] GetComponentsWithCorrectReturnType(Type type);

        public T[] GetComponents<T>() where T : Component
        {
            return (T[])GetComponentsWithCorrectReturnType(typeof(T));
        }

        // Calls the method of that name on every script of this game object (then of its parents
        // up to the root, or of everything below it); an inactive game object receives nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessageUpwards(string methodName, object value, SendMessageOptions options);

        public void SendMessageUpwards(string methodName, object value)
        {
            AttachedGameObject().SendMessageUpwards(methodName, value);
        }

        public void SendMessageUpwards(string methodName)
        {
            AttachedGameObject().SendMessageUpwards(methodName);
        }

        public void SendMessageUpwards(string methodName, SendMessageOptions options)
        {
            AttachedGameObject().SendMessageUpwards(methodName, options);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessage(string methodName, object value, SendMessageOptions options);

        public void SendMessage(string methodName, object value)
        {
            AttachedGameObject().SendMessage(methodName, value);
        }

        public void SendMessage(string methodName)
        {
            AttachedGameObject().SendMessage(methodName);
        }

        public void SendMessage(string methodName, SendMessageOptions options)
        {
            AttachedGameObject().SendMessage(methodName, options);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void BroadcastMessage(string methodName, object parameter, SendMessageOptions options);

        public void BroadcastMessage(string methodName, object parameter)
        {
            AttachedGameObject().BroadcastMessage(methodName, parameter);
        }

        public void BroadcastMessage(string methodName)
        {
            AttachedGameObject().BroadcastMessage(methodName);
        }

        public void BroadcastMessage(string methodName, SendMessageOptions options)
        {
            AttachedGameObject().BroadcastMessage(methodName, options);
        }

        // The short message overloads leave their defaults to the game object's; without one they
        // throw as the engine's component calls do.
        GameObject AttachedGameObject()
        {
            GameObject owner = gameObject;
            if ((object)owner == null)
                throw new OrvikException("The component is not attached to any game object!");
            return owner;
        }

        // A component's transform is its game object's for the component's whole life, so it is
        // asked for once. The engine clears m_CachedPtr when the component goes, and every later
        // read asks again (and raises as a dead receiver does).
        public Transform transform
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                if ((object)m_CachedTransform == null || m_CachedPtr == IntPtr.Zero)
                    m_CachedTransform = INTERNAL_get_transform();
                return m_CachedTransform;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Transform INTERNAL_get_transform();

        Transform m_CachedTransform;

        public extern Rigidbody rigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first ConstantForce of the game object, or null.
        public extern ConstantForce constantForce
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first Animation of the game object, or null.
        public extern Animation animation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first AudioSource of the game object, or null.
        public extern AudioSource audio
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Camera camera
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first Light of the game object, or null.
        public extern Light light
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first GUIText of the game object, or null.
        public extern GUIText guiText
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first GUIElement of the game object, or null.
        public extern GUIElement guiElement
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first GUITexture of the game object, or null.
        public extern GUITexture guiTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first ParticleEmitter of the game object, or null.
        public extern ParticleEmitter particleEmitter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first Renderer of the game object, or null.
        public extern Renderer renderer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Collider collider
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The first HingeJoint of the game object, or null.
        public extern HingeJoint hingeJoint
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
