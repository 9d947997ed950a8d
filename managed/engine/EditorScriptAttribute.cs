// Marks a script class (and, through the engine's walk of base classes, its subclasses) as an
// editor script, which the player never attaches.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class EditorScriptAttribute : Attribute
    {
        public EditorScriptAttribute()
        {
        }
    }
}
