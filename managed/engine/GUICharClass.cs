// Character classes the text field editor's word scanners tell apart.

namespace OrvikEngine
{
    public enum GUICharClass
    {
        Wordlike = 0,    // letters, digits and the apostrophe
        Punctuation = 1, // any other character that is not white space
        Blank = 3,       // white space
    }
}
