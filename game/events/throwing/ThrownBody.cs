// A thrown implement's own component on its prefab: a body that stops where it touches down (no
// sliding or bouncing) and tells so once. Each implement's prefab carries its discipline's
// subclass. Main thread only.
using System;
using OrvikEngine;

public class ThrownBody : MonoBehaviour, IThrowImplement
{
    // Below this height a moving implement is down.
    public const float GroundHeight = 0.1f;

    bool m_Landed;
    bool m_Removed;

    public event Action Landed;

    public bool IsLanded { get { return m_Landed; } }
    public Transform Transform { get { return transform; } }
    public Vector3 Position { get { return transform.position; } }
    public Quaternion Rotation { get { return transform.rotation; } }

    Rigidbody Body { get { return (Rigidbody)GetComponent(typeof(Rigidbody)); } }

    public Vector3 Velocity
    {
        get { return Body.velocity; }
        set { Body.velocity = value; }
    }

    public bool Kinematic
    {
        get { return Body.isKinematic; }
        set { Body.isKinematic = value; }
    }

    public void Update()
    {
        if (m_Landed || m_Removed)
            return;
        Rigidbody body = Body;
        if (body == null || body.isKinematic || transform.position.y >= GroundHeight)
            return;
        body.isKinematic = true;
        m_Landed = true;
        if (Landed != null)
            Landed();
    }

    public void PlaceAt(Vector3 position, Quaternion rotation)
    {
        transform.position = position;
        transform.rotation = rotation;
    }

    public void Launch(Vector3 force, Vector3 torque)
    {
        Rigidbody body = Body;
        body.isKinematic = false;
        body.AddForce(force, ForceMode.Force);
        body.AddTorque(torque, ForceMode.Force);
    }

    public void SetShown(bool shown)
    {
        gameObject.active = shown;
    }

    public void Remove()
    {
        m_Removed = true;
        Landed = null;
        Destroy(gameObject);
    }
}
