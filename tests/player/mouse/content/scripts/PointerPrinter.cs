// Prints each pointer message its game object receives, with the level's frame number.
using System;
using OrvikEngine;

public class PointerPrinter : MonoBehaviour
{
    void Print(string message)
    {
        Console.WriteLine("mouse " + PointerLevel.Frame + " " + gameObject.name + " " + message);
    }

    void OnMouseDown() { Print("OnMouseDown"); }
    void OnMouseUp() { Print("OnMouseUp"); }
    void OnMouseDrag() { Print("OnMouseDrag"); }
    void OnMouseEnter() { Print("OnMouseEnter"); }
    void OnMouseOver() { Print("OnMouseOver"); }
    void OnMouseExit() { Print("OnMouseExit"); }
}
