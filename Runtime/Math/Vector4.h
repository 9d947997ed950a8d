// Vector4f: four floats (shader vectors, script Vector4 fields). Plain value type, crosses to
// managed code by layout; any thread.
#pragma once

#include <type_traits>

struct Vector4f
{
    float x, y, z, w;

    // Serialized as a "Vector4f" node of its fields.
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

static_assert(sizeof(Vector4f) == 16 && std::is_trivially_copyable<Vector4f>::value, "Vector4f is four floats");
