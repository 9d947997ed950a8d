// Owns the toolkit's one dynamic mesh and its vertex, UV, colour and triangle arrays, and hands
// out a fixed number of quad slots to sprites. The capacity is fixed when the manager wakes;
// changes are gathered in flags and uploaded at most once per frame by the UI root, one whole
// array per changed attribute. Main thread only.
using System;
using OrvikEngine;

public class UISpriteManager : MonoBehaviour
{
    public const string MeshFilterTypeName = "MeshFilter";
    public const string MeshRendererTypeName = "MeshRenderer";
    public const string MainTextureProperty = "_MainTex";

    public Material material;
    public int initialCapacity = 10;
    public int winding;
    public bool updateBounds;

    public UISprite[] sprites;
    public MeshFilter meshFilter;
    public Renderer meshRenderer;
    public Mesh mesh;
    public Vector3[] vertices;
    public Vector2[] uvs;
    public Color[] colors;
    public int[] triangles;
    public Vector2 textureSize = new Vector2(0f, 0f);

    public bool meshIsDirty;
    public bool vertsChanged;
    public bool uvsChanged;
    public bool colorsChanged;
    public bool vertexCountChanged;
    public bool boundsChanged;

    public virtual void Awake()
    {
        gameObject.AddComponent(MeshFilterTypeName);
        gameObject.AddComponent(MeshRendererTypeName);
        meshFilter = (MeshFilter)GetComponent(typeof(MeshFilter));
        meshRenderer = (Renderer)GetComponent(typeof(Renderer));
        meshRenderer.material = material;
        mesh = meshFilter.mesh;
        InitializeArrays(initialCapacity);
        // World positions of the sprites are then mesh positions.
        transform.position = Vector3.Zero;
        transform.rotation = Quaternion.Identity;
        Texture atlas = material != null ? material.GetTexture(MainTextureProperty) : null;
        if (atlas == null)
            Debug.ReportError("UISpriteManager: the material has no main texture; the atlas size stays (0, 0)");
        else
            textureSize = new Vector2(atlas.width, atlas.height);
    }

    public void InitializeArrays(int count)
    {
        sprites = new UISprite[count];
        vertices = new Vector3[4 * count];
        uvs = new Vector2[4 * count];
        colors = new Color[4 * count];
        triangles = new int[6 * count];
        for (int s = 0; s < count; ++s)
        {
            int v = 4 * s;
            int t = 6 * s;
            if (winding == 0)
            {
                triangles[t] = v; triangles[t + 1] = v + 1; triangles[t + 2] = v + 3;
                triangles[t + 3] = v + 3; triangles[t + 4] = v + 1; triangles[t + 5] = v + 2;
            }
            else
            {
                triangles[t] = v; triangles[t + 1] = v + 3; triangles[t + 2] = v + 1;
                triangles[t + 3] = v + 3; triangles[t + 4] = v + 2; triangles[t + 5] = v + 1;
            }
        }
        vertsChanged = true;
        uvsChanged = true;
        colorsChanged = true;
        vertexCountChanged = true;
        meshIsDirty = true;
    }

    public UISprite AddSprite(Rect frame, UVRect uvFrame, int depth)
    {
        UISprite sprite = new UISprite(frame.X, frame.Y, frame.Width, frame.Height, depth, uvFrame);
        RegisterSprite(sprite);
        return sprite;
    }

    // Takes the lowest free slot; a full manager refuses before anything changes.
    public void RegisterSprite(UISprite sprite)
    {
        int slot = Array.IndexOf(sprites, null);
        if (slot < 0)
            throw new IndexOutOfRangeException("UISpriteManager: all " + sprites.Length +
                                               " sprite slots are taken; raise initialCapacity");
        sprites[slot] = sprite;
        sprite.index = slot;
        sprite.manager = this;
        sprite.SetBuffers(vertices, uvs);
        sprite.vertexIndices = new GUIVertexIndices(slot);
        sprite.RefreshSizeAndUV();
        sprite.color = Color.White;
        vertsChanged = true;
        uvsChanged = true;
        meshIsDirty = true;
    }

    // The sprite's object, UVs and colours stay; only its quad collapses and its slot is freed. A
    // sprite that holds no slot here (never registered, or already removed) changes nothing: its
    // old slot may belong to another sprite by now.
    public virtual void RemoveSprite(UISprite sprite)
    {
        if (sprite.manager != this || sprite.index < 0 || sprite.index >= sprites.Length ||
            sprites[sprite.index] != sprite)
            return;
        CollapseQuad(sprite);
        sprites[sprite.index] = null;
        vertsChanged = true;
        meshIsDirty = true;
    }

    public void HideSprite(UISprite sprite)
    {
        sprite.hidden = true;
        CollapseQuad(sprite);
        vertsChanged = true;
        meshIsDirty = true;
    }

    public void ShowSprite(UISprite sprite)
    {
        if (!sprite.hidden)
            return;
        sprite.hidden = false;
        sprite.UpdateTransform();
    }

    public void UpdateUV(UISprite sprite)
    {
        GUIVertexIndex corners = sprite.vertexIndices.uv;
        UVRect frame = sprite.uvFrame;
        float u = frame.lowerLeftUV.x, v = frame.lowerLeftUV.y;
        float du = frame.uvDimensions.x, dv = frame.uvDimensions.y;
        uvs[corners.topLeft] = new Vector2(u, v + dv);
        uvs[corners.bottomLeft] = new Vector2(u, v);
        uvs[corners.bottomRight] = new Vector2(u + du, v);
        uvs[corners.topRight] = new Vector2(u + du, v + dv);
        uvsChanged = true;
        meshIsDirty = true;
    }

    public void UpdateColors(UISprite sprite)
    {
        GUIVertexIndex corners = sprite.vertexIndices.color;
        Color color = sprite.color;
        colors[corners.topLeft] = color;
        colors[corners.bottomLeft] = color;
        colors[corners.bottomRight] = color;
        colors[corners.topRight] = color;
        colorsChanged = true;
        meshIsDirty = true;
    }

    public void MarkVerticesChanged()
    {
        vertsChanged = true;
        meshIsDirty = true;
    }

    // The caller clears meshIsDirty. Triangles go up only in the full upload after an allocation.
    public void UpdateMeshProperties()
    {
        if (vertexCountChanged)
        {
            vertexCountChanged = false;
            colorsChanged = false;
            vertsChanged = false;
            uvsChanged = false;
            boundsChanged = false;
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colors;
            mesh.triangles = triangles;
            return;
        }
        if (vertsChanged)
        {
            vertsChanged = false;
            if (updateBounds)
                boundsChanged = true;
            mesh.vertices = vertices;
        }
        if (boundsChanged)
        {
            mesh.RecalculateBounds();
            boundsChanged = false;
        }
        if (colorsChanged)
        {
            colorsChanged = false;
            mesh.colors = colors;
        }
        if (uvsChanged)
        {
            uvsChanged = false;
            mesh.uv = uvs;
        }
    }

    void CollapseQuad(UISprite sprite)
    {
        GUIVertexIndex corners = sprite.vertexIndices.vertex;
        vertices[corners.topLeft] = Vector3.Zero;
        vertices[corners.bottomLeft] = Vector3.Zero;
        vertices[corners.bottomRight] = Vector3.Zero;
        vertices[corners.topRight] = Vector3.Zero;
    }
}
