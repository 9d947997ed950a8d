// Names a parameterless script method that tools offer in a component's context menu. The engine
// does not read it.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Method, Inherited = true, AllowMultiple = false)]
    public sealed class ContextMenuItemAttribute : Attribute
    {
        private string m_ItemName;

        public ContextMenuItemAttribute(string itemName)
        {
            m_ItemName = itemName;
        }

        public string itemName
        {
            get { return m_ItemName; }
        }
    }
}
