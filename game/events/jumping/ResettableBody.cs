// A movable piece of a jump bar: remembers its pose at the scene's start and a reset pose, and
// goes back to either. A moving rigid body is stopped before it is put back. Main thread only.
using OrvikEngine;

public class ResettableBody : MonoBehaviour, IBarPart
{
    public Vector3 resetPosition;
    public Quaternion resetRotation;
    public Vector3 initialPosition;
    public Quaternion initialRotation;

    public virtual void Start()
    {
        initialPosition = transform.position;
        initialRotation = transform.rotation;
        CapturePose();
    }

    public void CapturePose()
    {
        resetPosition = transform.position;
        resetRotation = transform.rotation;
    }

    public virtual void ResetPose()
    {
        Rigidbody body = (Rigidbody)GetComponent(typeof(Rigidbody));
        if (body != null && !body.isKinematic)
        {
            body.velocity = Vector3.Zero;
            body.angularVelocity = Vector3.Zero;
        }
        transform.rotation = resetRotation;
        transform.position = resetPosition;
    }

    public void RestoreInitialPose()
    {
        resetPosition = initialPosition;
        resetRotation = initialRotation;
        ResetPose();
    }
}
