// Rectf: a float rectangle (x, y) with width and height, for cameras and the GUI. (x, y) is
// the minimum corner; width and height are not normalised and may be negative.
// Plain value type, crosses to managed code; any thread.
#pragma once

#include <type_traits>

struct Rectf
{
    float x, y, width, height;

    // Serialized as a "Rectf" node of its fields.
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }

    constexpr Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }

    // Cuts this rectangle to other. Where they do not overlap the width or height becomes 0.
    void Clamp(const Rectf& other)
    {
        float right = x + width;
        float top = y + height;
        float otherRight = other.x + other.width;
        float otherTop = other.y + other.height;
        x = x > other.x ? x : other.x;
        y = y > other.y ? y : other.y;
        width = (right < otherRight ? right : otherRight) - x;
        height = (top < otherTop ? top : otherTop) - y;
        if (width < 0.0f)
            width = 0.0f;
        if (height < 0.0f)
            height = 0.0f;
    }
};

static_assert(sizeof(Rectf) == 16 && std::is_standard_layout<Rectf>::value && std::is_trivially_copyable<Rectf>::value,
              "Rectf crosses to managed code as four floats");
