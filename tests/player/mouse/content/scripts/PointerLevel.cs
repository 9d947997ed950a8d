// The level's pointer: makes a cube in front of the camera that prints the pointer messages it
// receives, and sends the pointer messages once a frame. Every line printed starts with "mouse ".
using System;
using OrvikEngine;

public class PointerLevel : MonoBehaviour
{
    public static int Frame;

    void Start()
    {
        GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
        cube.name = "Cube";
        cube.transform.position = new Vector3(0, 0, 5);
        cube.AddComponent("PointerPrinter");
    }

    void Update()
    {
        ++Frame;
        MouseEventSender.SendMouseEvents();
    }
}
