// The libsndfile functions the audio kit calls (decoding, encoding, recording the mix), forwarding
// to libsndfile opened on the first sound decoded or written. See LazyLibrary.h.
//
// Threads: any, as libsndfile allows each function.
#include "PlatformDependent/Linux/LazyLibrary.h"

#include <sndfile.h>

// The last column is what a caller sees without the library: no handle from the two open
// functions, 0 frames read or written, -1 for a failed seek. sf_close returns 0, as there is then
// no opened file to close.
#define ORVIK_SNDFILE_FUNCTIONS(X)                                                                                     \
    X(SNDFILE*, sf_open, (const char* path, int mode, SF_INFO* info), (path, mode, info), nullptr)                     \
    X(SNDFILE*, sf_open_virtual, (SF_VIRTUAL_IO * io, int mode, SF_INFO* info, void* user), (io, mode, info, user),    \
      nullptr)                                                                                                         \
    X(int, sf_command, (SNDFILE * file, int command, void* data, int size), (file, command, data, size), 0)            \
    X(sf_count_t, sf_readf_float, (SNDFILE * file, float* frames, sf_count_t count), (file, frames, count), 0)         \
    X(sf_count_t, sf_writef_float, (SNDFILE * file, const float* frames, sf_count_t count), (file, frames, count), 0)  \
    X(sf_count_t, sf_seek, (SNDFILE * file, sf_count_t frames, int whence), (file, frames, whence), -1)                \
    X(int, sf_close, (SNDFILE * file), (file), 0)

namespace
{
// Gives the seven functions slots 0 to 6 in list order, so kSndfileFunctionCount is 7.
enum
{
    ORVIK_SNDFILE_FUNCTIONS(ORVIK_LAZY_SLOT) kSndfileFunctionCount
};
} // namespace

LazyLibrary& GetLazySndfile()
{
    // The second text ends the log line when opening fails; the count must cover every slot in the
    // list.
    static LazyLibrary s_Library("libsndfile.so.1", "WAV, AIFF, MPEG and Ogg Vorbis sounds cannot be read or written",
                                 kSndfileFunctionCount);
    return s_Library;
}

// The slot enumerator and the looked-up symbol both come from name, so they cannot drift apart.
#define ORVIK_SNDFILE_FUNCTION(result, name, parameters, arguments, failure)                                           \
    ORVIK_LAZY_FUNCTION(GetLazySndfile, kLazy_##name, result, name, parameters, arguments, failure)
// Defines the seven forwarders with the external linkage that callers of sndfile.h expect.
ORVIK_SNDFILE_FUNCTIONS(ORVIK_SNDFILE_FUNCTION)
