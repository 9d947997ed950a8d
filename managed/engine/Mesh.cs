// Geometry asset; its members come with the mesh bindings.

namespace OrvikEngine
{
    public class Mesh : Object
    {
    }
}
