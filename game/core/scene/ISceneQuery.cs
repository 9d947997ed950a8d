// The scene look-ups the game core makes: the engine's scene, or a test's stand-in.
// Main thread only.
using System;

public interface ISceneQuery
{
    // The component of the type (class or interface) on the first active game object carrying
    // the tag, or null.
    object FindComponentWithTag(string tag, Type type);
    // Every loaded active object of the type (class or interface); never null.
    object[] FindObjectsOfType(Type type);
}
