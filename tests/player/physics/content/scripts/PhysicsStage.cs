// Builds a small physics stage from script: a ball dropped on the ground, a body falling through a
// trigger gate with its collider on a child, an interpolated body teleported in frame 100, a
// 2 kg body held up by a constant force and a chain of 64 nested bodies. Prints what the test
// checks: the teleported pose in the next frame and, in the last frame, the resting ball and the
// hovering body.
using System;
using OrvikEngine;

public class PhysicsStage : MonoBehaviour
{
    const int kLastFrame = 249;
    Rigidbody ball;
    Rigidbody teleported;
    Rigidbody hover;
    int frames;

    static GameObject Make(string name, Vector3 position)
    {
        GameObject made = new GameObject(name);
        made.transform.position = position;
        return made;
    }

    void Awake()
    {
        GameObject ground = Make("Ground", new Vector3(0, -0.5f, 0));
        ((BoxCollider)ground.AddComponent(typeof(BoxCollider))).size = new Vector3(10, 1, 10);
        ground.AddComponent(typeof(ContactReporter));

        GameObject ballObject = Make("Ball", new Vector3(0, 3, 0));
        ((SphereCollider)ballObject.AddComponent(typeof(SphereCollider))).radius = 0.5f;
        ball = (Rigidbody)ballObject.AddComponent(typeof(Rigidbody));
        ballObject.AddComponent(typeof(ContactReporter));

        GameObject gate = Make("Gate", new Vector3(20, 1.5f, 0));
        BoxCollider gateBox = (BoxCollider)gate.AddComponent(typeof(BoxCollider));
        gateBox.size = new Vector3(2, 1, 2);
        gateBox.isTrigger = true;
        gate.AddComponent(typeof(ContactReporter));
        GameObject faller = Make("Faller", new Vector3(20, 4, 0));
        faller.AddComponent(typeof(Rigidbody));
        faller.AddComponent(typeof(ContactReporter));
        GameObject fallerShape = Make("Faller Shape", new Vector3(20, 4, 0));
        fallerShape.transform.parent = faller.transform;
        ((SphereCollider)fallerShape.AddComponent(typeof(SphereCollider))).radius = 0.25f;

        GameObject jumper = Make("Teleported", new Vector3(30, 0, 0));
        jumper.AddComponent(typeof(SphereCollider));
        teleported = (Rigidbody)jumper.AddComponent(typeof(Rigidbody));
        teleported.useGravity = false;
        teleported.interpolation = RigidbodyInterpolation.Interpolate;

        GameObject hoverObject = Make("Hover", new Vector3(40, 5, 0));
        hoverObject.AddComponent(typeof(SphereCollider));
        hover = (Rigidbody)hoverObject.AddComponent(typeof(Rigidbody));
        hover.mass = 2.0f;
        ((ConstantForce)hoverObject.AddComponent(typeof(ConstantForce))).force = new Vector3(0, 19.62f, 0);

        Transform parent = null;
        for (int i = 0; i < 64; ++i)
        {
            GameObject link = Make("Link " + i, new Vector3(60, 0, 0));
            if (parent != null)
                link.transform.parent = parent;
            Rigidbody body = (Rigidbody)link.AddComponent(typeof(Rigidbody));
            body.isKinematic = true;
            parent = link.transform;
        }
    }

    void Update()
    {
        ++frames;
        if (frames == 100)
            teleported.position = new Vector3(30, 10, 0);
        else if (frames == 101)
            Console.WriteLine("Teleported " + teleported.transform.position.ToString("F3"));
        if (frames == kLastFrame)
        {
            Console.WriteLine("Ball " + ball.transform.position.y.ToString("F4") + " sleeping " + ball.IsSleeping());
            Console.WriteLine("Hover " + hover.transform.position.y.ToString("F4"));
        }
    }
}
