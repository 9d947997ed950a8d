// A bitmap font asset: glyphs in a texture, drawn with the font's material.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Font : Object
    {
        public Font()
        {
        }

        // Names of the system fonts a dynamic font asks for (other fonts refuse them with an error);
        // a null element is stored as "".
        public extern string[] fontNames
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Whether the font has a glyph for the character at its own size and style.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool HasCharacter(char c);

        // The material the font's text draws with.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
