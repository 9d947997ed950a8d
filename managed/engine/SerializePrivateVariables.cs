// Marks a script class whose private fields are serialized (the class's own fields only; a
// derived class carries the mark itself). The engine finds it by name.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class SerializePrivateVariables : Attribute
    {
        public SerializePrivateVariables()
        {
        }
    }
}
