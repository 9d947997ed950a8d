// Test content: keeps the collisions and trigger entries its object's colliders report, and
// counts the relayed steps that reach it, for the content tests to read after stepping the physics.
using System.Collections.Generic;
using OrvikEngine;

namespace ContentTestScripts
{
    public class ContactRecorder : MonoBehaviour
    {
        public List<Collision> entered = new List<Collision>();
        public List<string> triggers = new List<string>();
        public int steps;

        void OnCollisionEnter(Collision collision)
        {
            entered.Add(collision);
        }

        void OnTriggerEnter(Collider other)
        {
            triggers.Add(other.name);
        }

        void OnStep()
        {
            ++steps;
        }
    }
}
