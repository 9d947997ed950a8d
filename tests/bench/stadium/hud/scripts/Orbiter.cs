// Circles its object about its starting point, one turn every two seconds, so a trail on it
// records a new point every frame.
using OrvikEngine;

public class Orbiter : MonoBehaviour
{
    Vector3 centre;

    void Start() { centre = transform.position; }

    void Update()
    {
        float angle = Time.time * 3.14159265f;
        transform.position = centre + new Vector3(Mathf.Cos(angle) * 4.0f, Mathf.Sin(angle * 2.0f), Mathf.Sin(angle) * 4.0f);
    }
}
