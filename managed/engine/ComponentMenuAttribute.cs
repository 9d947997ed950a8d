// The menu path under which tools list a script class. The engine does not read it.
using System;

namespace OrvikEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class ComponentMenuAttribute : Attribute
    {
        private string m_MenuPath;

        public ComponentMenuAttribute(string menuPath)
        {
            m_MenuPath = menuPath;
        }

        public string menuPath
        {
            get { return m_MenuPath; }
        }
    }
}
