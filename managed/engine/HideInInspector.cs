// Marks a serialized field that editors do not show. The engine finds it by name.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class HideInInspector : Attribute
    {
        public HideInInspector()
        {
        }
    }
}
