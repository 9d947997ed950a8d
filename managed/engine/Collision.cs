// What a collision message hands to scripts; its members come with the physics bindings.

namespace OrvikEngine
{
    public class Collision
    {
    }
}
