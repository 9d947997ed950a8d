// Moves the trail's object along x at 4 units a second of game time, so that it leaves a trail.
using OrvikEngine;

public class TrailMover : MonoBehaviour
{
    void Update()
    {
        transform.position = new Vector3(-2f + 4f * Time.time, -1.5f, 6f);
    }
}
