// Bends its bone back and forth around z by the game time, so the tube it belongs to is skinned anew each frame.
using OrvikEngine;

public class Bender : MonoBehaviour
{
    void Update()
    {
        transform.localRotation = Quaternion.AngleAxis(20.0f * Mathf.Sin(Time.time * 2.0f), new Vector3(0.0f, 0.0f, 1.0f));
    }
}
