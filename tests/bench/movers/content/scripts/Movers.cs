// The moving-objects benchmark: the spawner makes 10,000 game objects as the level wakes, each
// with a mover whose Update moves it by its velocity and turns it a little.
using OrvikEngine;

namespace Bench
{
    public class Spawner : MonoBehaviour
    {
        const int kCount = 10000;

        void Awake()
        {
            for (int i = 0; i < kCount; i++)
            {
                GameObject moving = new GameObject("Mover " + i);
                moving.transform.position = new Vector3(i % 100, 0f, i / 100);
                Mover mover = moving.AddComponent<Mover>();
                // Deterministic, different directions and speeds.
                mover.velocity = new Vector3((i % 7) - 3f, (i % 5) - 2f, (i % 3) - 1f);
            }
        }
    }

    public class Mover : MonoBehaviour
    {
        public Vector3 velocity;

        void Update()
        {
            transform.position += velocity * Time.deltaTime;
            transform.Rotate(0f, 15f * Time.deltaTime, 0f);
        }
    }
}
