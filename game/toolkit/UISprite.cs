// One quad of the toolkit's shared mesh, placed by a scene object of its own: the base of every
// widget. Its position is in screen pixels with y downwards, stored as world (x, -y, depth). A
// sprite writes straight into its manager's arrays, so it must be registered before its setters
// or UpdateTransform are used. Main thread only.
using OrvikEngine;

public class UISprite
{
    public const string ObjectName = "UISprite";

    public UISpriteManager manager;
    public GameObject gameObject;
    public Transform transform;
    public Vector3[] vertices;
    public Vector2[] uvs;
    public float width;
    public float height;
    public bool originInCenter;
    public int index;
    public Vector3 cornerTopLeft;
    public Vector3 cornerBottomLeft;
    public Vector3 cornerBottomRight;
    public Vector3 cornerTopRight;
    public GUIVertexIndices vertexIndices;

    protected UVRect m_UVFrame;
    protected Color m_Color;
    protected bool m_Hidden;

    public UISprite(float x, float y, float width, float height, int depth, UVRect uvFrame)
    {
        gameObject = new GameObject(ObjectName);
        transform = gameObject.transform;
        UIRoot root = UIRoot.instance;
        if (root != null)
        {
            transform.parent = root.transform;
            gameObject.layer = root.layer;
        }
        transform.position = new Vector3(x, -y, depth);
        this.width = width;
        this.height = height;
        m_UVFrame = uvFrame;
    }

    public bool hidden
    {
        get { return m_Hidden; }
        internal set { m_Hidden = value; }
    }

    public virtual UVRect uvFrame
    {
        get { return m_UVFrame; }
        set
        {
            if (value == m_UVFrame)
                return;
            m_UVFrame = value;
            manager.UpdateUV(this);
        }
    }

    // Always marks the colours changed, even for the same colour.
    public Color color
    {
        get { return m_Color; }
        set
        {
            m_Color = value;
            manager.UpdateColors(this);
        }
    }

    public void SetHidden(bool hide)
    {
        if (hide == m_Hidden)
            return;
        if (hide)
            manager.HideSprite(this);
        else
            manager.ShowSprite(this);
    }

    public void SetSize(float width, float height)
    {
        this.width = width;
        this.height = height;
        if (originInCenter)
        {
            cornerTopLeft = new Vector3(-width / 2f, height / 2f, 0f);
            cornerBottomLeft = new Vector3(-width / 2f, -height / 2f, 0f);
            cornerBottomRight = new Vector3(width / 2f, -height / 2f, 0f);
            cornerTopRight = new Vector3(width / 2f, height / 2f, 0f);
        }
        else
        {
            cornerTopLeft = new Vector3(0f, 0f, 0f);
            cornerBottomLeft = new Vector3(0f, -height, 0f);
            cornerBottomRight = new Vector3(width, -height, 0f);
            cornerTopRight = new Vector3(width, 0f, 0f);
        }
        UpdateTransform();
    }

    public void RefreshSizeAndUV()
    {
        SetSize(width, height);
        manager.UpdateUV(this);
    }

    public void SetBuffers(Vector3[] vertices, Vector2[] uvs)
    {
        this.vertices = vertices;
        this.uvs = uvs;
    }

    // While hidden the quad stays collapsed: the corners are kept and written when it is shown.
    public virtual void UpdateTransform()
    {
        if (m_Hidden)
            return;
        GUIVertexIndex corners = vertexIndices.vertex;
        vertices[corners.topLeft] = transform.TransformPoint(cornerTopLeft);
        vertices[corners.bottomLeft] = transform.TransformPoint(cornerBottomLeft);
        vertices[corners.bottomRight] = transform.TransformPoint(cornerBottomRight);
        vertices[corners.topRight] = transform.TransformPoint(cornerTopRight);
        manager.MarkVerticesChanged();
    }
}
