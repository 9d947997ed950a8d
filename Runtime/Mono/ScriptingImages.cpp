// The published list of loaded script images. Main thread.
#include "Runtime/Mono/ScriptingImages.h"

static std::vector<MonoImage*>& Images()
{
    static std::vector<MonoImage*> s_Images;
    return s_Images;
}

void SetScriptingImages(const std::vector<MonoImage*>& images)
{
    Images() = images;
}

const std::vector<MonoImage*>& GetScriptingImages()
{
    return Images();
}

MonoImage* GetEngineScriptingImage()
{
    return Images().empty() ? nullptr : Images()[0];
}
