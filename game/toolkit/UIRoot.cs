// The sprite manager that the game uses and the toolkit's single instance: it makes the
// orthographic UI camera over the 1024 x 768 reference screen (one UI unit per reference pixel),
// dispatches the engine's touches to the registered controls each frame and then uploads the
// sprite mesh. Controls' callbacks run inside its update, in touch order. Main thread only.
using System;
using OrvikEngine;

public class UIRoot : UISpriteManager
{
    public const string CameraObjectName = "UICamera";
    public const string CameraTypeName = "Camera";
    public const int MaxTouches = 4;

    public static UIRoot instance;

    public Camera uiCamera;
    public GameObject uiCameraObject;
    public UITouchableList touchables = new UITouchableList();
    public UITouchableSprite[] touchedControls;
    public int[] fingerIds;
    public bool[] touchSeen;
    public int activeTouchCount;
    public int cameraDepth = 100;
    public int layerMask;
    public int layer;
    public Vector2 screenSize;

    public override void Awake()
    {
        base.Awake();
        instance = this;
        Screen.orientation = ScreenOrientation.LandscapeLeft;

        uiCameraObject = new GameObject();
        uiCameraObject.AddComponent(CameraTypeName);
        uiCamera = (Camera)uiCameraObject.GetComponent(typeof(Camera));
        uiCameraObject.name = CameraObjectName;
        // Depth only: the UI draws over what the cameras of lower depth drew.
        uiCamera.clearFlags = CameraClearFlags.Depth;
        uiCamera.nearClipPlane = 0.3f;
        uiCamera.farClipPlane = 100f;
        uiCamera.depth = cameraDepth;
        uiCamera.rect = new Rect(0f, 0f, 1f, 1f);
        uiCamera.orthographic = true;
        uiCameraObject.AddComponent(typeof(GUILayer));

        if (Screen.orientation == ScreenOrientation.LandscapeLeft)
        {
            screenSize = new Vector2(1024f, 768f);
            uiCamera.orthographicSize = 384f;
        }
        else
        {
            screenSize = new Vector2(320f, 480f);
            uiCamera.orthographicSize = 240f;
        }
        // The view covers x 0..width and y 0..-height, the sprites' world space.
        uiCameraObject.transform.position = new Vector3(screenSize.x / 2f, -screenSize.y / 2f, -10f);

        uiCamera.cullingMask = layerMask;
        for (int i = 0; i < 32; ++i)
        {
            if ((layerMask & (1 << i)) != 0)
            {
                layer = i;
                break;
            }
        }

        touchedControls = new UITouchableSprite[MaxTouches];
        fingerIds = new int[MaxTouches];
        touchSeen = new bool[MaxTouches];
        activeTouchCount = 0;
    }

    public void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    // The engine's per-frame message: touches first, then at most one mesh upload. A frame
    // without touches leaves the slots of earlier frames until the next frame that has one.
    public void Update()
    {
        int count = Input.touchCount;
        if (count > 0)
        {
            for (int i = 0; i < Input.touchCount; ++i)
                ProcessTouch(Input.GetTouch(i));
            CloseUnseenTouches();
        }
        if (meshIsDirty)
        {
            meshIsDirty = false;
            UpdateMeshProperties();
        }
    }

    public void AddTouchable(UITouchableSprite touchable)
    {
        RegisterSprite(touchable);
        touchables.Add(touchable);
        Array.Sort(touchables.items);
    }

    // The caller then sets the button's action and, if wanted, its highlighted frame.
    public GUISpriteButton AddButton(Rect frame, int depth, UVRect uvFrame)
    {
        GUISpriteButton button = new GUISpriteButton(frame.X, frame.Y, frame.Width, frame.Height, depth, uvFrame);
        AddTouchable(button);
        return button;
    }

    // A control removed while a finger is on it keeps getting that touch's calls.
    public override void RemoveSprite(UISprite sprite)
    {
        UITouchableSprite touchable = sprite as UITouchableSprite;
        if (touchable != null)
            touchables.Remove(touchable);
        base.RemoveSprite(sprite);
    }

    public void ProcessTouch(Touch touch)
    {
        ProcessTouch(touch.GetFingerId(), touch.GetPosition(), touch.GetPhase());
    }

    // One touch of this frame, in the engine's y-up pixels.
    public void ProcessTouch(int fingerId, Vector2 enginePosition, TouchPhase phase)
    {
        Vector2 position = ToToolkitPosition(enginePosition);
        UITouchableSprite control = TouchableAt(position);
        int slot = FindTouchSlot(fingerId);
        bool ending = phase == TouchPhase.Ended || phase == TouchPhase.Canceled;

        if (phase == TouchPhase.Began || (slot == -1 && !ending))
        {
            // Fingers beyond the four slots are ignored.
            if (activeTouchCount >= MaxTouches)
                return;
            int s = activeTouchCount++;
            fingerIds[s] = fingerId;
            touchedControls[s] = control;
            if (control != null)
                control.OnTouchBegan(position);
            touchSeen[s] = true;
            return;
        }

        if (phase == TouchPhase.Moved || phase == TouchPhase.Stationary)
        {
            UITouchableSprite current = touchedControls[slot];
            if (control != null)
            {
                if (current == null)
                {
                    touchedControls[slot] = control;
                    control.OnTouchBegan(position);
                }
                else if (current != control)
                {
                    current.OnTouchEnded(position, false);
                    touchedControls[slot] = control;
                    control.OnTouchBegan(position);
                }
                else if (phase == TouchPhase.Moved)
                {
                    control.OnTouchMoved(position);
                }
            }
            else if (current != null)
            {
                current.OnTouchEnded(position, false);
                touchedControls[slot] = null;
            }
            touchSeen[slot] = true;
            return;
        }

        if (slot == -1)
            return;
        if (control != null)
        {
            UITouchableSprite current = touchedControls[slot];
            if (current != null && current != control)
            {
                current.OnTouchEnded(position, false);
                touchedControls[slot] = null;
            }
            control.OnTouchEnded(position, true);
        }
        touchSeen[slot] = true;
    }

    // Engine pixels (y up) to toolkit pixels (y down) through the UI camera, so that a touch
    // lands on what is drawn under it whatever the surface's size. Where the surface is the
    // reference screen this is the mirror about the reference height.
    public Vector2 ToToolkitPosition(Vector2 enginePosition)
    {
        if (uiCamera == null)
            return new Vector2(enginePosition.x, screenSize.y - enginePosition.y);
        Vector3 world = uiCamera.ScreenToWorldPoint(new Vector3(enginePosition.x, enginePosition.y, 0f));
        return new Vector2(world.x, -world.y);
    }

    // Closes the slots of fingers that this frame did not report, ending their controls outside.
    public void CloseUnseenTouches()
    {
        for (int j = activeTouchCount - 1; j >= 0; --j)
        {
            if (touchSeen[j])
                continue;
            if (touchedControls[j] != null)
                touchedControls[j].OnTouchEnded(new Vector2(0f, 0f), false);
            RemoveTouch(j);
        }
        for (int i = 0; i < MaxTouches; ++i)
            touchSeen[i] = false;
    }

    public int FindTouchSlot(int fingerId)
    {
        for (int s = 0; s < activeTouchCount; ++s)
            if (fingerIds[s] == fingerId)
                return s;
        return -1;
    }

    // Controls are sorted nearest the camera first, so the nearest visible one wins.
    public UITouchableSprite TouchableAt(Vector2 position)
    {
        UITouchableSprite[] items = touchables.items;
        int n = items.Length;
        for (int i = 0; i < n; ++i)
            if (!items[i].hidden && items[i].HitTest(position))
                return items[i];
        return null;
    }

    public void RemoveTouch(int slot)
    {
        --activeTouchCount;
        for (int i = slot; i < activeTouchCount; ++i)
        {
            touchedControls[i] = touchedControls[i + 1];
            fingerIds[i] = fingerIds[i + 1];
        }
        touchedControls[activeTouchCount] = null;
    }

    public UISpriteAnimation To(UISprite sprite, float duration, UIAnimationProperty property, float target,
                                Easing easing, EaseMode easeMode)
    {
        return StartSpriteAnimation(true, sprite, duration, property, target, easing, easeMode);
    }

    public UISpriteAnimation To(UISprite sprite, float duration, UIAnimationProperty property, Vector3 target,
                                Easing easing, EaseMode easeMode)
    {
        return StartSpriteAnimation(true, sprite, duration, property, target, easing, easeMode);
    }

    public UISpriteAnimation From(UISprite sprite, float duration, UIAnimationProperty property, float value,
                                  Easing easing, EaseMode easeMode)
    {
        return StartSpriteAnimation(false, sprite, duration, property, value, easing, easeMode);
    }

    public UISpriteAnimation From(UISprite sprite, float duration, UIAnimationProperty property, Vector3 value,
                                  Easing easing, EaseMode easeMode)
    {
        return StartSpriteAnimation(false, sprite, duration, property, value, easing, easeMode);
    }

    // The float form reads only the alpha; on another property it animates between zeros.
    public UISpriteAnimation StartSpriteAnimation(bool animateTo, UISprite sprite, float duration,
                                                  UIAnimationProperty property, float value, Easing easing,
                                                  EaseMode easeMode)
    {
        float current = property == UIAnimationProperty.Alpha ? sprite.color.a : 0f;
        UISpriteAnimation animation = animateTo
            ? new UISpriteAnimation(sprite, duration, property, current, value, easing, easeMode)
            : new UISpriteAnimation(sprite, duration, property, value, current, easing, easeMode);
        StartCoroutine(animation.Animate());
        return animation;
    }

    // The vector form reads the transform; on the alpha it animates between zeros.
    public UISpriteAnimation StartSpriteAnimation(bool animateTo, UISprite sprite, float duration,
                                                  UIAnimationProperty property, Vector3 value, Easing easing,
                                                  EaseMode easeMode)
    {
        Vector3 current;
        switch (property)
        {
            case UIAnimationProperty.Position: current = sprite.transform.position; break;
            case UIAnimationProperty.Scale: current = sprite.transform.localScale; break;
            case UIAnimationProperty.Rotation: current = sprite.transform.eulerAngles; break;
            default: current = new Vector3(0f, 0f, 0f); break;
        }
        UISpriteAnimation animation = animateTo
            ? new UISpriteAnimation(sprite, duration, property, current, value, easing, easeMode)
            : new UISpriteAnimation(sprite, duration, property, value, current, easing, easeMode);
        StartCoroutine(animation.Animate());
        return animation;
    }
}
