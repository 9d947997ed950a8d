// Turns its object every frame to face a target in the horizontal plane: only about the
// vertical axis, never moving it. Main thread only.
using OrvikEngine;

public class FaceTargetXZ : MonoBehaviour
{
    public Component Target;

    public void Update()
    {
        if (Target == null)
            return;
        Transform own = transform;
        own.LookAt(FacingPoint(own.position, Target.transform.position));
    }

    // The target's x and z at the own height.
    internal static Vector3 FacingPoint(Vector3 ownPosition, Vector3 targetPosition)
    {
        Vector3 d = targetPosition - ownPosition;
        d.x = 0f;
        d.z = 0f;
        return targetPosition - d;
    }
}
