// Marks a script whose private fields are serialized.
using System;

namespace OrvikEngine
{
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
