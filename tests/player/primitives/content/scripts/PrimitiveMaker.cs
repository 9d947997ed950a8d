// Makes every primitive type and one past them, printing each one's name and component count
// ("null" when none is made).
using System;
using OrvikEngine;

public class PrimitiveMaker : MonoBehaviour
{
    void Start()
    {
        for (int type = 0; type <= 5; ++type)
        {
            GameObject made = GameObject.CreatePrimitive((PrimitiveType)type);
            Console.WriteLine(made == null ? "null" : made.name + " " + made.GetComponents(typeof(Component)).Length);
        }
    }
}
