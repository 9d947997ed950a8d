// Marks a private field of a script for serialization. The engine finds it by name.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class SerializeField : Attribute
    {
        public SerializeField()
        {
        }
    }
}
