// Marks a script method that other peers may call through a network view. Without it a received
// call of the method is refused.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
    }
}
