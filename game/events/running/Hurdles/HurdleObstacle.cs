// A hurdle of the scene: a rigid body the athlete can knock. It reports a knock with its impact
// speed to the controller and goes back to its start pose for the next run. Main thread only.
using OrvikEngine;

namespace HurdlesEvent
{
    public class HurdleObstacle : MonoBehaviour
    {
        // A substring of the athlete's collider name; the high jump's crossbar tests the same.
        public const string AthleteColliderName = ContentNames.AthleteCollider;
        // Slower contacts are the athlete brushing or resting on the hurdle, not a knock.
        public const float MinimumHitSpeed = 0.1f;
        public const string NoControllerMessage = "HurdleObstacle: the scene has no controller to report knocks to";
        public const string NoBodyMessage = "HurdleObstacle: no rigid body on ";
        // Printed after the hurdle's name when it reports a knock: which hurdle the run touched.
        public const string KnockedSuffix = " knocked";

        internal IHurdleHitReceiver controller;
        Vector3 startPosition;
        Quaternion startRotation = Quaternion.Identity;

        public Vector3 StartPosition
        {
            get { return startPosition; }
            set { startPosition = value; }
        }

        public Quaternion StartRotation
        {
            get { return startRotation; }
            set { startRotation = value; }
        }

        public void Start()
        {
            startPosition = transform.position;
            startRotation = transform.rotation;
            controller = HurdlesLocator.FindController() as IHurdleHitReceiver;
            if (controller == null)
                GameLog.Print(NoControllerMessage);
        }

        // Kinematic for the move, so the physics does not act on the jump back.
        public void ResetPose()
        {
            Rigidbody body = (Rigidbody)GetComponent(typeof(Rigidbody));
            if (body == null)
            {
                GameLog.Print(NoBodyMessage + name);
                transform.rotation = startRotation;
                transform.position = startPosition;
                return;
            }
            body.isKinematic = true;
            transform.rotation = startRotation;
            transform.position = startPosition;
            body.isKinematic = false;
        }

        public void OnCollisionEnter(Collision collision)
        {
            if (collision == null || collision.collider == null)
                return;
            ReportContact(collision.collider.name, collision.relativeVelocity);
        }

        // The collision's part that decides a knock, apart so that it can be driven without
        // the physics.
        internal void ReportContact(string colliderName, Vector3 relativeVelocity)
        {
            if (colliderName == null || !colliderName.Contains(AthleteColliderName))
                return;
            float speed = relativeVelocity.Length;
            if (speed <= MinimumHitSpeed)
                return;
            if (controller == null)
            {
                GameLog.Print(NoControllerMessage);
                return;
            }
            GameLog.Print(name + KnockedSuffix);
            controller.HitHurdle(speed);
        }
    }
}
