// How GUI.DrawTexture fits an image into its rectangle.

namespace OrvikEngine
{
    public enum TextureFitMode
    {
        // Fill the rectangle, distorting the image.
        Stretch = 0,
        // Keep the aspect ratio and fill the rectangle, cutting off what spills over.
        CropToFill = 1,
        // Keep the aspect ratio and show the whole image, leaving bands.
        FitInside = 2,
    }
}
