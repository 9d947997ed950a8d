// Writes the running time into its text mesh every frame, so the mesh is rebuilt each frame as a
// race clock's would be.
using OrvikEngine;

public class Stopwatch : MonoBehaviour
{
    TextMesh board;

    void Start() { board = GetComponent<TextMesh>(); }

    void Update() { board.text = "100 m final  " + Time.time.ToString("F2"); }
}
