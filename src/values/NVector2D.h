#pragma once

#include "foundation/text/NString.h"

/// A 2-D vector of two numbers.
template <class T> struct NVector2DT {
    T x{};
    T y{};

    /// "x,y" in plain decimal. Integer vectors only.
    NString ToText() const;
    /// Reads "x,y" or "x;y"; a number missing at the end reads as 0 ("550" gives (550, 0)), and so does a
    /// text without numbers. Integer vectors only.
    void FromText(const NString& text);

    friend bool operator==(const NVector2DT&, const NVector2DT&) = default;
};

template <> NString NVector2DT<int>::ToText() const;
template <> void NVector2DT<int>::FromText(const NString& text);

/// The unit vector in the direction of `v`; `v` itself when its length is 0.
NVector2DT<double> NNormalizeVector2D(NVector2DT<double> v) noexcept;

/// Reads the text form of a real vector: two numbers as "x,y", or, when that does not give two parts,
/// "x;y". Each part is read as `NString::ToDouble` reads it; a missing part reads as 0.
NVector2DT<double> NVector2DFromText(const NString& text);
