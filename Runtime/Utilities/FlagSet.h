// FlagSet: a set of bits of one named protocol (after-load modes, delayed-call modes, transform
// changes, transfer meta flags), a type of its own per protocol. A number or another protocol's
// bits do not convert into it, so a call site can only name the protocol's constants; the raw
// word is reached only where it is stored or carried untyped (files, message parameters), through
// FromBits and GetBits.
//
// Threads: a value type; any thread.
#pragma once

#include <cstdint>

template <class Tag, class Bits = uint32_t> class FlagSet
{
public:
    constexpr FlagSet() : m_Bits(0) {}

    // The set a stored or carried word holds.
    static constexpr FlagSet FromBits(Bits bits) { return FlagSet(bits); }
    constexpr Bits GetBits() const { return m_Bits; }

    // True when any bit is set: `if (mode & kAfterLoadFromFile)`.
    constexpr explicit operator bool() const { return m_Bits != 0; }
    constexpr bool HasAny(FlagSet other) const { return (m_Bits & other.m_Bits) != 0; }
    constexpr bool HasAll(FlagSet other) const { return (m_Bits & other.m_Bits) == other.m_Bits; }

    friend constexpr FlagSet operator|(FlagSet a, FlagSet b) { return FlagSet(a.m_Bits | b.m_Bits); }
    friend constexpr FlagSet operator&(FlagSet a, FlagSet b) { return FlagSet(a.m_Bits & b.m_Bits); }
    friend constexpr FlagSet operator~(FlagSet a) { return FlagSet(static_cast<Bits>(~a.m_Bits)); }
    friend constexpr bool operator==(FlagSet a, FlagSet b) { return a.m_Bits == b.m_Bits; }
    friend constexpr bool operator!=(FlagSet a, FlagSet b) { return a.m_Bits != b.m_Bits; }
    FlagSet& operator|=(FlagSet other)
    {
        m_Bits |= other.m_Bits;
        return *this;
    }
    FlagSet& operator&=(FlagSet other)
    {
        m_Bits &= other.m_Bits;
        return *this;
    }

private:
    constexpr explicit FlagSet(Bits bits) : m_Bits(bits) {}

    Bits m_Bits;
};
