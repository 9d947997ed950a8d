// Moves a three-level hierarchy by the frame's game time and prints every transform to the last
// bit each frame, so that two runs of the same frames can be compared line by line.
using System;
using OrvikEngine;

public class Mover : MonoBehaviour
{
    Transform m_Arm;
    Transform m_Tip;

    static string Bits(float value)
    {
        return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("x8");
    }

    static string Bits(Vector3 v) { return Bits(v.x) + " " + Bits(v.y) + " " + Bits(v.z); }

    static string Bits(Quaternion q) { return Bits(q.x) + " " + Bits(q.y) + " " + Bits(q.z) + " " + Bits(q.w); }

    static void Print(Transform t)
    {
        string matrix = "";
        Matrix4x4 m = t.localToWorldMatrix;
        for (int i = 0; i < 16; ++i)
            matrix += " " + Bits(m[i]);
        Console.WriteLine("state " + Time.frameCount + " " + t.name + ": " + Bits(t.position) + " | " +
                          Bits(t.rotation) + " | " + Bits(t.lossyScale) + " |" + matrix);
    }

    void Start()
    {
        m_Arm = transform.GetChild(0);
        m_Tip = m_Arm.GetChild(0);
        m_Arm.localPosition = new Vector3(1.5f, 0.25f, 0f);
        m_Arm.localScale = new Vector3(2f, 0.5f, 1.25f);
        m_Tip.localPosition = new Vector3(0f, 0.75f, -1f);
    }

    void Update()
    {
        float dt = Time.deltaTime;
        transform.Rotate(0f, 90f * dt, 15f * dt);
        transform.Translate(dt, 0f, 0.5f * dt);
        m_Arm.Rotate(new Vector3(1f, 1f, 0f), 45f * dt);
        m_Tip.position = m_Tip.position + new Vector3(0f, dt * Time.time, 0f);
        Print(transform);
        Print(m_Arm);
        Print(m_Tip);
        Console.WriteLine("time " + Time.frameCount + ": " + Bits(Time.time) + " " + Bits(dt));
    }
}
