// The internal calls of OrvikEngine.iPhoneUtils, sorted by method name. The movie's background
// colour arrives by reference as four float channels and goes to the platform as bytes.
#include "Runtime/Export/iPhoneUtilsBindings.h"

#include "Runtime/Misc/DeviceUtilities.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

#include <cmath>

namespace
{
// Clamps before converting, so the rounding only sees values strictly between 0 and 1 and the
// result fits a byte. For example, 0.5 gives 127.5, which lround takes away from zero to 128.
uint8_t ToByteChannel(float value)
{
    if (!(value > 0.0f)) // also NaN
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

// A null colour becomes opaque black, so the movie calls can pass the managed reference on without
// testing it.
ColorRGBA32 ToColorRGBA32(const ColorRGBAf* color)
{
    if (color == nullptr)
        return ColorRGBA32(0, 0, 0, 255);
    return ColorRGBA32(ToByteChannel(color->r), ToByteChannel(color->g), ToByteChannel(color->b),
                       ToByteChannel(color->a));
}
} // namespace

static void OrvikEngine_iPhoneUtils_INTERNAL_CALL_PlayMovie(MonoString* path, const ColorRGBAf* background,
                                                            int controlMode, int scalingMode)
{
    // The last argument is what separates the two movie calls: false here for a path, true in the
    // URL variant. Both modes are forwarded as the integers the script passed.
    PlayFullScreenMovie(ManagedStringToString(path), ToColorRGBA32(background), controlMode, scalingMode, false);
}

static void OrvikEngine_iPhoneUtils_INTERNAL_CALL_PlayMovieURL(MonoString* url, const ColorRGBAf* background,
                                                               int controlMode, int scalingMode)
{
    PlayFullScreenMovie(ManagedStringToString(url), ToColorRGBA32(background), controlMode, scalingMode, true);
}

static void OrvikEngine_iPhoneUtils_Vibrate()
{
    Vibrate();
}

static const InternalCallEntry kiPhoneUtilsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneUtils, INTERNAL_CALL_PlayMovie),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneUtils, INTERNAL_CALL_PlayMovieURL),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneUtils, Vibrate),
};

// A const object at namespace scope has internal linkage by default in C++. The extern declaration
// in the included header is what makes this table visible to other files.
const InternalCallTable kiPhoneUtilsBindings = ORVIK_INTERNAL_CALL_TABLE(kiPhoneUtilsBindingsEntries);
