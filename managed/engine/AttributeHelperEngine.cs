// Attribute queries the engine makes on script classes, walking a class and its bases up to (not
// including) MonoBehaviour.
using System;
using System.Collections.Generic;

namespace OrvikEngine
{
    public static class AttributeHelperEngine
    {
        // The component types a script requires on its game object, or null for none. A direct
        // MonoBehaviour subclass whose single attribute is the first one met gives the attribute's
        // three entries as they are (nulls included); otherwise the non-null types of every
        // attribute, most-derived class first. Callers skip null entries.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                object[] attributes = klass.GetCustomAttributes(typeof(RequiredComponentsAttribute), false);
                Type baseType = klass.BaseType;
                foreach (RequiredComponentsAttribute attribute in attributes)
                {
                    if (required == null && attributes.Length == 1 && baseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.m_Type0, attribute.m_Type1, attribute.m_Type2 };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_Type0 != null)
                        required.Add(attribute.m_Type0);
                    if (attribute.m_Type1 != null)
                        required.Add(attribute.m_Type1);
                    if (attribute.m_Type2 != null)
                        required.Add(attribute.m_Type2);
                }
                klass = baseType;
            }
            return required == null ? null : required.ToArray();
        }

        // Whether the class or one of its bases below MonoBehaviour is marked as an editor script.
        public static bool CheckIsEditorScript(Type klass)
        {
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                if (klass.GetCustomAttributes(typeof(EditorScriptAttribute), false).Length > 0)
                    return true;
                klass = klass.BaseType;
            }
            return false;
        }
    }
}
