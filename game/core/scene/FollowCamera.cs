// What every event's camera shares: the damped follow of the presentation and the set position
// (behind the target at a distance, turning toward its yaw and rising toward its height plus a
// follow height, each eased by its damping over the frame, looking at it) and the jump onto a
// flythrough's view, without easing. The camera keeps its own target and follow values. Main
// thread only.
using OrvikEngine;

public abstract class FollowCamera : GameBehaviour
{
    // The place behind the target for this frame, from the camera's place and yaw.
    public static Vector3 Behind(Vector3 targetPosition, float targetYaw, Vector3 position, float cameraYaw,
                                 float distance, float height, float heightDamping, float rotationDamping, float dt)
    {
        float yaw = Mathf.LerpAngle(cameraYaw, targetYaw, rotationDamping * dt);
        float y = Mathf.Lerp(position.y, targetPosition.y + height, heightDamping * dt);
        Vector3 place = targetPosition - Quaternion.Euler(0.0f, yaw, 0.0f) * Vector3.Forward * distance;
        place.y = y;
        return place;
    }

    protected void FollowBehind(Transform target, float distance, float height, float heightDamping,
                                float rotationDamping, float dt)
    {
        transform.position = Behind(target.position, target.eulerAngles.y, transform.position,
                                    transform.eulerAngles.y, distance, height, heightDamping, rotationDamping, dt);
        transform.LookAt(target);
    }

    // False for a switch to no flythrough, which leaves the camera and its target as they are.
    protected bool JumpOnto(Transform flythrough)
    {
        if (flythrough == null)
            return false;
        transform.position = flythrough.position;
        transform.rotation = flythrough.rotation;
        return true;
    }
}
