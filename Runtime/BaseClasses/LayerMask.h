// LayerMask: conversions between layer indices and layer names. The layer tables belong to
// the tag manager; these are defined with them in TagManager.cpp.
// Main thread only.
#pragma once

#include <string>

class LayerMask
{
public:
    // The layer's name; "" when it is unnamed or outside 0-31.
    static std::string LayerToName(int layer);
    // The layer of a name; -1 when no layer has it. After a TagManager read, "" names the
    // lowest unnamed user layer.
    static int NameToLayer(const std::string& name);
};
