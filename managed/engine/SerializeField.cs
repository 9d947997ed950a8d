// Marks a private field of a script for serialization.
using System;

namespace OrvikEngine
{
    public sealed class SerializeField : Attribute
    {
    }
}
