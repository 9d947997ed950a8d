// The hint pages that teach the spin section by section: which image and caption a page shows.
// Page 0 hides both; page 1 is the small picture at its fixed place and shows even with hints
// off; pages 2 to 6 show their image centred and a caption above it. On the watching device of
// a two-device game nothing shows while the other player acts. Main thread only.
public class SpinHints
{
    public const int PageCount = 7;
    // Caption by page; 0 for none.
    readonly int[] m_Captions;

    public SpinHints(int[] captionsByPage)
    {
        m_Captions = captionsByPage;
    }

    public int Page { get; private set; }

    // What the page shows: image and caption numbers, 0 for hidden. The page is kept, except on
    // the watching device, so that a refresh shows it again.
    public void Show(int page, bool hintsOn, bool watching, out int image, out int caption)
    {
        image = 0;
        caption = 0;
        if (watching)
            return;
        Page = page;
        if (page <= 0 || page >= PageCount || (!hintsOn && page != 1))
            return;
        image = page;
        caption = m_Captions[page];
    }
}
