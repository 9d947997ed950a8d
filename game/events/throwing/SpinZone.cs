// A screen rectangle of the spin gesture, in engine touch pixels (origin bottom-left, y up) on the
// 1024 x 768 layout. Half-open: the left and bottom edges are inside, the right and top are not.
public struct SpinZone
{
    public readonly float X;
    public readonly float Y;
    public readonly float Width;
    public readonly float Height;

    public SpinZone(float x, float y, float width, float height)
    {
        X = x;
        Y = y;
        Width = width;
        Height = height;
    }

    public bool Contains(float x, float y)
    {
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }

    // Around the athlete at the centre of the screen: where the finger goes down.
    public static readonly SpinZone Start = new SpinZone(384.0f, 200.0f, 256.0f, 350.0f);
    // Above the centre: reaching it starts the first turn.
    public static readonly SpinZone Spin = new SpinZone(426.0f, 480.0f, 170.4f, 192.0f);
    // The upper half: only a lift here records where the implement was let go.
    public static readonly SpinZone Release = new SpinZone(0.0f, 384.0f, 1024.0f, 384.0f);

    public const float CentreX = 512.0f;
    public const float CentreY = 384.0f;
    const float kDegreesPerRadian = 57.2957764f;

    // Degrees about the screen centre: 0 straight above, 90 to the right, 180 below, 270 to the
    // left, so the angle grows as the finger circles clockwise. The centre itself reads 90.
    public static float AngleOfPoint(float x, float y)
    {
        float vx = x - CentreX;
        float vy = CentreY - y;
        float a = ((float)System.Math.Atan2(vy, vx) - (float)System.Math.Atan2(1.0, 0.0)) * kDegreesPerRadian + 180.0f;
        if (a < 0.0f)
            a += 360.0f;
        if (a >= 360.0f)
            a -= 360.0f;
        return a;
    }
}
