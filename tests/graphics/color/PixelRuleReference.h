#pragma once

// A second, plain reading of the 8-bit HSV model and of the sixteen pixel rules, kept apart from the code
// under test: one function per rule, every intermediate in plain int, one pixel as four ints. Tests compare
// the library against it bit for bit.

#include <algorithm>
#include <array>

namespace PixelRuleReference {

/// Channels in memory order: blue, green, red, alpha.
using Pixel = std::array<int, 4>;
constexpr int B = 0, G = 1, R = 2, A = 3;

struct HSV {
    int h, s, v;
};

inline HSV ToHSV(const Pixel& c) {
    const int v = std::max({c[R], c[G], c[B]});
    const int d = v - std::min({c[R], c[G], c[B]});
    if (d == 0)
        return {0, 0, v};
    int h;
    if (c[R] == v)
        h = (c[G] - c[B]) * 255 / (6 * d);
    else if (c[G] == v)
        h = 85 + (c[B] - c[R]) * 255 / (6 * d);
    else
        h = 170 + (c[R] - c[G]) * 255 / (6 * d);
    return {((h % 256) + 256) % 256, d * 255 / v, v};
}

/// Blue, green and red of the colour; `alpha` passed through.
inline Pixel FromHSV(HSV c, int alpha) {
    if (c.s == 0)
        return {c.v, c.v, c.v, alpha};
    const int x = 6 * c.h;
    const int i = x >> 8;
    const int f = x & 255;
    const int p = ((255 - c.s) * (c.v + 1)) >> 8;
    const int q = ((255 - ((((c.s + 1) * f) >> 8) & 255)) * (c.v + 1)) >> 8;
    const int t = ((255 - ((((255 - f) * (c.s + 1)) >> 8) & 255)) * (c.v + 1)) >> 8;
    const int v = c.v;
    int r = v, g = t, b = p;
    switch (i) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    return {b, g, r, alpha};
}

inline int Mix(int s, int d, int a) {
    return (s * a + d * (255 - a)) >> 8;
}

inline int Clamp(int v) {
    return std::min(std::max(v, 0), 255);
}

/// Lighten and Darken: the largest channel becomes `to`, the others in proportion.
inline Pixel ToValue(Pixel d, int to) {
    const int v = std::max({d[R], d[G], d[B]});
    for (int k = 0; k < 3; ++k)
        d[k] = v == 0 ? to : d[k] * to / v;
    return d;
}

/// What operation `op` (1 to 16) makes of destination `d` given the source pixel or colour `s` and the
/// effective alpha `a`.
inline Pixel Apply(int op, Pixel d, const Pixel& s, int a) {
    const Pixel old = d;
    const auto each = [&](auto f) {
        for (int k = 0; k < 3; ++k)
            d[k] = f(s[k], old[k]);
    };
    switch (op) {
    case 1:
        each([&](int x, int y) { return Mix(x, y, a); });
        break;
    case 2:
        each([&](int x, int y) { return Mix(((y + 1) * x) >> 8, y, a); });
        break;
    case 3:
        d = {s[B], s[G], s[R], a};
        break;
    case 4:
        if (old[A] == 0) {
            d = {s[B], s[G], s[R], a};
        } else {
            each([&](int x, int y) { return Mix(x, y, a); });
            d[A] = std::min(old[A] + a, 255);
        }
        break;
    case 5: {
        const HSV to = ToHSV(old);
        const Pixel c = FromHSV({ToHSV(s).h, to.s, to.v}, 0);
        for (int k = 0; k < 3; ++k)
            d[k] = Mix(c[k], old[k], a);
        break;
    }
    case 6:
        each([&](int, int y) { return Mix(255 - y, y, a); });
        break;
    case 7:
        each([&](int x, int y) { return std::min(y + (((x + 1) * a) >> 8), 255); });
        break;
    case 8:
        each([&](int x, int y) { return std::max(y - (((x + 1) * a) >> 8), 0); });
        break;
    case 9: {
        const int t = ((std::max({s[R], s[G], s[B]}) + 1) * a) >> 8;
        d = ToValue(old, std::min(std::max({old[R], old[G], old[B]}) + t, 255));
        break;
    }
    case 10: {
        const int t = ((256 - std::max({s[R], s[G], s[B]})) * a) >> 8;
        d = ToValue(old, std::max(std::max({old[R], old[G], old[B]}) - t, 0));
        break;
    }
    case 11:
        each([&](int x, int y) { return Mix(std::max(x - y, 0), y, a); });
        break;
    case 12:
        each([&](int x, int y) { return Mix(Clamp(127 + ((y - 127) * (4335 - 16 * x)) / 255), y, a); });
        break;
    case 13:
        each([&](int x, int y) { return Mix(Clamp(127 + ((y - 127) * x) / 255), y, a); });
        break;
    case 14:
        each([&](int x, int y) {
            const int t = ((x + 1) * a) >> 8;
            return t == 255 ? 255 : std::min((y * 255) / (255 - t), 255);
        });
        break;
    case 15:
        each([&](int x, int y) {
            const int t = ((256 - x) * a) >> 8;
            return t == 255 ? 0 : Clamp(((y - t) * 255) / (255 - t));
        });
        break;
    case 16:
        each([](int x, int y) { return (y + x) % 256; });
        break;
    default:
        break;
    }
    return d;
}

/// The effective alpha of either form: an opacity with the source's alpha, or a coverage with the colour's.
inline int Weight(int scale, int alpha) {
    return (scale * (alpha + 1)) >> 8;
}

} // namespace PixelRuleReference
