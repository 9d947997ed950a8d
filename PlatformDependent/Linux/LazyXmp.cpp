// The libxmp functions the audio kit calls to decode tracker modules, forwarding to libxmp opened
// on the first sound that is not a libsndfile format. See LazyLibrary.h.
//
// Threads: any, as libxmp allows each function.
#include "PlatformDependent/Linux/LazyLibrary.h"

#include <xmp.h>

// The int functions fail with -1, which libxmp's callers tell from its 0 for success; from
// xmp_play_buffer it also ends a playing loop. Without the library xmp_get_frame_info leaves info
// untouched, so its contents mean nothing unless an earlier call succeeded.
#define ORVIK_XMP_FUNCTIONS(X)                                                                                         \
    X(int, xmp_test_module_from_memory, (const void* data, long size, xmp_test_info* info), (data, size, info), -1)    \
    X(xmp_context, xmp_create_context, (void), (), nullptr)                                                            \
    X(void, xmp_free_context, (xmp_context context), (context), )                                                      \
    X(int, xmp_load_module_from_memory, (xmp_context context, const void* data, long size), (context, data, size), -1) \
    X(void, xmp_release_module, (xmp_context context), (context), )                                                    \
    X(int, xmp_start_player, (xmp_context context, int rate, int format), (context, rate, format), -1)                 \
    X(int, xmp_play_buffer, (xmp_context context, void* buffer, int size, int loop), (context, buffer, size, loop),    \
      -1)                                                                                                              \
    X(void, xmp_get_frame_info, (xmp_context context, xmp_frame_info * info), (context, info), )                       \
    X(void, xmp_end_player, (xmp_context context), (context), )

namespace
{
// Nine entries take slots 0 to 8, and kXmpFunctionCount becomes 9.
enum
{
    ORVIK_XMP_FUNCTIONS(ORVIK_LAZY_SLOT) kXmpFunctionCount
};
} // namespace

// Returns the same loader each time, so a ResetForTests on it affects all the forwarders below.
LazyLibrary& GetLazyXmp()
{
    // Constructing the loader opens nothing; the first Find does.
    static LazyLibrary s_Library("libxmp.so.4", "tracker modules cannot be read", kXmpFunctionCount);
    return s_Library;
}

// Passes GetLazyXmp by name, so the loader is fetched at each call of a forwarder.
#define ORVIK_XMP_FUNCTION(result, name, parameters, arguments, failure)                                               \
    ORVIK_LAZY_FUNCTION(GetLazyXmp, kLazy_##name, result, name, parameters, arguments, failure)
// A void entry has an empty last column, so its forwarder ends in a plain return when the library
// is missing.
ORVIK_XMP_FUNCTIONS(ORVIK_XMP_FUNCTION)
