// Attribute queries the engine makes on script classes.
using System;

namespace OrvikEngine
{
    static class AttributeHelperEngine
    {
        // The component classes a script requires on its game object; null for none.
        static Type[] GetRequiredComponents(Type klass)
        {
            return null;
        }

        // Whether the class is an editor script, which the player never runs.
        static bool CheckIsEditorScript(Type klass)
        {
            return false;
        }
    }
}
