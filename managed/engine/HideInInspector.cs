// Marks a serialized field that editors do not show.
using System;

namespace OrvikEngine
{
    public sealed class HideInInspector : Attribute
    {
    }
}
