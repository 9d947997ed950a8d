// An Update that always throws: the engine logs it and keeps calling it.
using System;
using OrvikEngine;

public class ThrowingUpdate : MonoBehaviour
{
    void Update()
    {
        Console.WriteLine("ThrowingUpdate.Update");
        throw new InvalidOperationException("thrown by Update");
    }
}
