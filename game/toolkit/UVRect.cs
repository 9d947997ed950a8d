// An atlas image as texture coordinates: its lower-left corner and its size (v upwards).
using OrvikEngine;

public struct UVRect
{
    public Vector2 lowerLeftUV;
    public Vector2 uvDimensions;

    public static readonly UVRect zero = new UVRect();

    // From a pixel rectangle of the atlas whose origin is the texture's top-left corner.
    public UVRect(int x, int y, int width, int height, Vector2 textureSize)
    {
        lowerLeftUV = new Vector2((float)x / textureSize.x, 1f - (float)(y + height) / textureSize.y);
        uvDimensions = new Vector2((float)width / textureSize.x, (float)height / textureSize.y);
    }

    public static bool operator ==(UVRect a, UVRect b)
    {
        return a.lowerLeftUV == b.lowerLeftUV && a.uvDimensions == b.uvDimensions;
    }

    public static bool operator !=(UVRect a, UVRect b)
    {
        return !(a == b);
    }

    public override bool Equals(object other)
    {
        return other is UVRect && this == (UVRect)other;
    }

    public override int GetHashCode()
    {
        return lowerLeftUV.GetHashCode() ^ uvDimensions.GetHashCode();
    }
}
