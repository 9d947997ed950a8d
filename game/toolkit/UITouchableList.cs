// The UI root's registered touch controls, as an array exactly as long as its entries: the hit
// test walks it without allocating, and registration (once per screen) copies it.
public class UITouchableList
{
    public UITouchableSprite[] items = new UITouchableSprite[0];

    public void Add(UITouchableSprite touchable)
    {
        UITouchableSprite[] grown = new UITouchableSprite[items.Length + 1];
        System.Array.Copy(items, grown, items.Length);
        grown[items.Length] = touchable;
        items = grown;
    }

    public int IndexOf(UITouchableSprite touchable)
    {
        for (int i = 0; i < items.Length; ++i)
            if (ReferenceEquals(items[i], touchable))
                return i;
        return -1;
    }

    public void Remove(UITouchableSprite touchable)
    {
        int i = IndexOf(touchable);
        if (i >= 0)
            RemoveAt(i);
    }

    public void RemoveAt(int i)
    {
        UITouchableSprite[] shrunk = new UITouchableSprite[items.Length - 1];
        System.Array.Copy(items, 0, shrunk, 0, i);
        System.Array.Copy(items, i + 1, shrunk, i, items.Length - i - 1);
        items = shrunk;
    }
}
