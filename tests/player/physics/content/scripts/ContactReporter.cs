// Prints every collision and trigger message its game object gets, with the colliders named.
using System;
using OrvikEngine;

public class ContactReporter : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        Console.WriteLine("CollisionEnter " + name + " this=" + collision.contacts[0].thisCollider.name + " other=" +
                          collision.collider.name);
    }

    void OnCollisionExit(Collision collision)
    {
        Console.WriteLine("CollisionExit " + name + " other=" + collision.collider.name);
    }

    void OnTriggerEnter(Collider other)
    {
        Console.WriteLine("TriggerEnter " + name + " other=" + other.name);
    }

    void OnTriggerExit(Collider other)
    {
        Console.WriteLine("TriggerExit " + name + " other=" + other.name);
    }
}
