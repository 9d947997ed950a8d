// ETC1Decompression: the decoder hook.
#include "Runtime/Graphics/ETC1Decompression.h"

bool DecompressETC1Image(int format, int width, int height, const void* source, int destinationWidth,
                         int destinationHeight, void* destination)
{
    return false;
}
