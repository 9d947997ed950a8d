// The skinning weights of one vertex.

namespace OrvikEngine
{
    public struct BoneWeight
    {
    }
}
