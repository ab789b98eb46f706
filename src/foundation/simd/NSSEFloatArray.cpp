/*
 * Computes reductions and element-wise arithmetic over float arrays. Most reductions send one
 * array through Reduce into accumulators parameterised by what an element contributes and, for
 * extrema, how two values combine. The other routines give RunLoop a leading array, an alignment
 * test for the remaining arrays, a scalar step and a four-element step. The four-element step
 * accesses the leading array with aligned instructions and the others through the alignment tag.
 * Both steps must compute the same formula, since an element's position decides which one handles
 * it.
 */
#include "foundation/simd/NSSEFloatArray.h"

#include "foundation/simd/NSSELoop.h"

using namespace NSSE;

namespace {

// Terms of the reductions: what each element contributes.

struct Identity {
    // Each term has a scalar and a vector overload that must agree: One uses the first, Four and
    // Sixteen the second.
    static float Of(float v) { return v; }
    static __m128 Of(__m128 v) { return v; }
};

struct Absolute {
    static float Of(float v) { return AbsOf(v); }
    static __m128 Of(__m128 v) { return AbsOf(v); }
};

struct Square {
    static float Of(float v) { return v * v; }
    static __m128 Of(__m128 v) { return _mm_mul_ps(v, v); }
};

// How the extrema combine.

struct Larger {
    static float Pick(float a, float b) { return MaxOf(a, b); }
    // With a NaN operand the SSE maximum and minimum return the second argument, so the order of a
    // and b matters for such input.
    static __m128 Pick(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
};

struct Smaller {
    static float Pick(float a, float b) { return MinOf(a, b); }
    static __m128 Pick(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
};

/// Sum of the terms: four lanes for the body, one scalar for head and tail.
template <class Term> class SumAccumulator {
public:
    void One(float v) { scalar_ += Term::Of(v); }
    void Four(__m128 v) { lanes_ = _mm_add_ps(lanes_, Term::Of(v)); }
    // The sixteen terms are added among themselves first, so each pass makes one addition to
    // lanes_ instead of a chain of four dependent ones.
    void Sixteen(__m128 a, __m128 b, __m128 c, __m128 d) {
        const __m128 ab = _mm_add_ps(Term::Of(a), Term::Of(b));
        const __m128 cd = _mm_add_ps(Term::Of(c), Term::Of(d));
        lanes_ = _mm_add_ps(lanes_, _mm_add_ps(ab, cd));
    }
    float Result() const { return SumLanes(lanes_) + scalar_; }

private:
    // Each lane is a partial sum over every fourth element of the vector body; the lanes are
    // joined only in Result.
    __m128 lanes_ = _mm_setzero_ps();
    float scalar_ = 0.0f;
};

/// Largest or smallest term, seeded with the first four elements (or the first one when fewer exist).
template <class Term, class Combine> class ExtremumAccumulator {
public:
    // Needs n >= 1, because src[0] is read in any case. Seeding from the data keeps an
    // all-negative array correct: {-3, -1} has the maximum -1, where a seed of 0 would win. Reduce
    // visits the seed elements again, which does not change an extremum. The load is unaligned
    // because src has not been advanced to a boundary yet.
    ExtremumAccumulator(const float* src, int n)
        : lanes_(n >= 4 ? Term::Of(_mm_loadu_ps(src)) : _mm_set1_ps(Term::Of(src[0]))),
          scalar_(Term::Of(src[0])) {}
    void One(float v) { scalar_ = Combine::Pick(scalar_, Term::Of(v)); }
    void Four(__m128 v) { lanes_ = Combine::Pick(lanes_, Term::Of(v)); }
    void Sixteen(__m128 a, __m128 b, __m128 c, __m128 d) {
        const __m128 ab = Combine::Pick(Term::Of(a), Term::Of(b));
        const __m128 cd = Combine::Pick(Term::Of(c), Term::Of(d));
        lanes_ = Combine::Pick(lanes_, Combine::Pick(ab, cd));
    }
    float Result() const {
        // Folds four lanes to one in two steps. For a maximum over {1, 7, 3, 5}, pairing with the
        // upper half leaves 3 and 7 in the low lanes, then lane 1 is combined with lane 0 to give
        // 7. The scalar from head and tail joins last.
        const __m128 pairs = Combine::Pick(lanes_, _mm_movehl_ps(lanes_, lanes_));
        const __m128 one = Combine::Pick(pairs, _mm_shuffle_ps(pairs, pairs, 1));
        return Combine::Pick(_mm_cvtss_f32(one), scalar_);
    }

private:
    __m128 lanes_;
    float scalar_;
};

/// Feeds every element of one array to the accumulators: head until aligned, 16 per pass, 4-element
/// steps, tail.
template <class... Accumulators> void Reduce(const float* src, int n, Accumulators&... accumulators) {
    // With src one float past a 16-byte boundary and n = 25, the head takes elements 0 to 2, one
    // large pass 3 to 18, one step of four 19 to 22, and the tail 23 and 24. For n <= 0 no loop
    // runs.
    int i = 0;
    for (; i < n && !IsAligned(src + i); ++i)
        (accumulators.One(src[i]), ...);
    for (; i + 16 <= n; i += 16) {
        // Loaded once and handed to every accumulator, so a second statistic costs no second walk
        // through memory.
        const __m128 a = _mm_load_ps(src + i);
        const __m128 b = _mm_load_ps(src + i + 4);
        const __m128 c = _mm_load_ps(src + i + 8);
        const __m128 d = _mm_load_ps(src + i + 12);
        (accumulators.Sixteen(a, b, c, d), ...);
    }
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_load_ps(src + i);
        (accumulators.Four(v), ...);
    }
    for (; i < n; ++i)
        (accumulators.One(src[i]), ...);
}

// Needs no check for an empty array: nothing is read and both partial sums stay 0.
template <class Term> float SumOf(const float* src, int n) {
    SumAccumulator<Term> sum;
    Reduce(src, n, sum);
    return sum.Result();
}

template <class Term, class Combine> float ExtremumOf(const float* src, int n) {
    // Must come before the accumulator is built, since its constructor reads src[0].
    if (n <= 0)
        return 0.0f;
    ExtremumAccumulator<Term, Combine> extremum(src, n);
    Reduce(src, n, extremum);
    return extremum.Result();
}

// The alignment test for routines that work on one array in place: with no further array to check,
// it answers true.
auto NoOthers() {
    return [](int) { return true; };
}

} // namespace

void NSSEFloatArrayMax(const float* src, int n, float* out) {
    *out = ExtremumOf<Identity, Larger>(src, n);
}

void NSSEFloatArrayMin(const float* src, int n, float* out) {
    *out = ExtremumOf<Identity, Smaller>(src, n);
}

void NSSEFloatArrayMinMax(const float* src, int n, float* outMin, float* outMax) {
    // Repeats the check from ExtremumOf, which this routine bypasses to run two accumulators in a
    // single Reduce.
    if (n <= 0) {
        *outMin = 0.0f;
        *outMax = 0.0f;
        return;
    }
    ExtremumAccumulator<Identity, Smaller> smallest(src, n);
    ExtremumAccumulator<Identity, Larger> largest(src, n);
    Reduce(src, n, smallest, largest);
    *outMin = smallest.Result();
    *outMax = largest.Result();
}

// The seed passes through Absolute as well, so {-5, 3} starts at 5 and not at -5.
void NSSEFloatArrayMaxAbs(const float* src, int n, float* out) {
    *out = ExtremumOf<Absolute, Larger>(src, n);
}

void NSSEFloatArraySum(const float* src, int n, float* out) {
    *out = SumOf<Identity>(src, n);
}

void NSSEFloatArraySumAbs(const float* src, int n, float* out) {
    *out = SumOf<Absolute>(src, n);
}

void NSSEFloatArraySumSquares(const float* src, int n, float* out) {
    *out = SumOf<Square>(src, n);
}

void NSSEFloatArrayDot(const float* a, const float* b, int n, float* out) {
    __m128 lanes = _mm_setzero_ps();
    float scalar = 0.0f;
    // b leads here, which is why it is loaded with _mm_load_ps while a goes through the tag;
    // exchanging the two means changing both places. The steps capture by reference because they
    // add to the locals lanes and scalar.
    RunLoop(
        b, n, [a](int i) { return IsAligned(a + i); }, [&](int i) { scalar += a[i] * b[i]; },
        [&](int i, auto alignment) {
            lanes = _mm_add_ps(lanes, _mm_mul_ps(Load(a + i, alignment), _mm_load_ps(b + i)));
        });
    *out = SumLanes(lanes) + scalar;
}

void NSSEFloatArrayAddConstant(float* x, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        x, n, NoOthers(), [=](int i) { x[i] += c; },
        [=](int i, auto) { _mm_store_ps(x + i, _mm_add_ps(_mm_load_ps(x + i), vc)); });
}

void NSSEFloatArrayAdd(float* dst, const float* src, int n) {
    RunLoop(
        dst, n, [src](int i) { return IsAligned(src + i); }, [=](int i) { dst[i] += src[i]; },
        [=](int i, auto alignment) {
            // dst can use the aligned load and store because it leads the loop; src may sit at a
            // different offset, so its load follows the tag.
            _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), Load(src + i, alignment)));
        });
}

void NSSEFloatArraySubtract(float* dst, const float* src, int n) {
    RunLoop(
        dst, n, [src](int i) { return IsAligned(src + i); }, [=](int i) { dst[i] -= src[i]; },
        [=](int i, auto alignment) {
            _mm_store_ps(dst + i, _mm_sub_ps(_mm_load_ps(dst + i), Load(src + i, alignment)));
        });
}

void NSSEFloatArrayClip(float* x, int n, float lo, float hi) {
    const __m128 vlo = _mm_set1_ps(lo);
    const __m128 vhi = _mm_set1_ps(hi);
    // The lower bound is applied first, so hi wins if lo exceeds hi. In the vector step vlo is the
    // second operand because _mm_max_ps returns that one for a NaN.
    RunLoop(
        x, n, NoOthers(), [=](int i) { x[i] = MinOf(MaxOf(x[i], lo), hi); },
        [=](int i, auto) { _mm_store_ps(x + i, _mm_min_ps(_mm_max_ps(_mm_load_ps(x + i), vlo), vhi)); });
}

void NSSEFloatArrayScale(float* x, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        x, n, NoOthers(), [=](int i) { x[i] *= c; },
        [=](int i, auto) { _mm_store_ps(x + i, _mm_mul_ps(_mm_load_ps(x + i), vc)); });
}

void NSSEFloatArrayScaleCopy(float* dst, const float* src, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst, n, [src](int i) { return IsAligned(src + i); }, [=](int i) { dst[i] = src[i] * c; },
        [=](int i, auto alignment) { _mm_store_ps(dst + i, _mm_mul_ps(Load(src + i, alignment), vc)); });
}

void NSSEFloatArrayScaleCopy2(float* dst1, float* dst2, const float* src, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst1, n,
        [=](int i) {
            // One tag governs both src and dst2, so both must be aligned before the aligned form
            // may be chosen; an aligned dst1 says nothing about them.
            return AllAligned({dst2 + i, src + i});
        },
        [=](int i) { dst1[i] = dst2[i] = src[i] * c; },
        [=](int i, auto alignment) {
            const __m128 v = _mm_mul_ps(Load(src + i, alignment), vc);
            _mm_store_ps(dst1 + i, v);
            Store(dst2 + i, v, alignment);
        });
}

void NSSEFloatArrayMultiplyAdd(float* dst, const float* src, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst, n, [src](int i) { return IsAligned(src + i); }, [=](int i) { dst[i] += src[i] * c; },
        [=](int i, auto alignment) {
            // dst is read and written at the same four positions in one step, so each element is
            // updated from its own old value: 1 with src 2 and c 3 becomes 7.
            _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), _mm_mul_ps(Load(src + i, alignment), vc)));
        });
}

void NSSEFloatArrayMultiplyAdd2(float* dst1, float* dst2, const float* src, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst1, n,
        [=](int i) {
            return AllAligned({dst2 + i, src + i});
        },
        [=](int i) {
            // Computed before either write, so dst2 receives the same amount even when src is
            // dst1.
            const float v = src[i] * c;
            dst1[i] += v;
            dst2[i] += v;
        },
        [=](int i, auto alignment) {
            const __m128 v = _mm_mul_ps(Load(src + i, alignment), vc);
            _mm_store_ps(dst1 + i, _mm_add_ps(_mm_load_ps(dst1 + i), v));
            // dst2 is loaded after dst1 has been stored. If both name the same array, the amount
            // is therefore added twice, as in the scalar step.
            Store(dst2 + i, _mm_add_ps(Load(dst2 + i, alignment), v), alignment);
        });
}

void NSSEFloatArrayMultiply(float* dst, const float* a, const float* b, int n) {
    RunLoop(
        dst, n,
        [=](int i) {
            return AllAligned({a + i, b + i});
        },
        [=](int i) { dst[i] = a[i] * b[i]; },
        [=](int i, auto alignment) {
            // Both factors are loaded before the store, so dst may be a or b.
            _mm_store_ps(dst + i, _mm_mul_ps(Load(a + i, alignment), Load(b + i, alignment)));
        });
}

void NSSEFloatArrayMultiplyScale(float* dst, const float* a, const float* b, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst, n,
        [=](int i) {
            return AllAligned({a + i, b + i});
        },
        [=](int i) { dst[i] = a[i] * b[i] * c; },
        [=](int i, auto alignment) {
            // Multiplies a by b before c, in the same order as the scalar step. Another grouping
            // could round differently and make a result depend on where its element lies.
            _mm_store_ps(dst + i, _mm_mul_ps(_mm_mul_ps(Load(a + i, alignment), Load(b + i, alignment)), vc));
        });
}

void NSSEFloatArrayMultiplyScale2(float* dst1, float* dst2, const float* a, const float* b, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst1, n,
        [=](int i) {
            return AllAligned({dst2 + i, a + i, b + i});
        },
        [=](int i) { dst1[i] = dst2[i] = a[i] * b[i] * c; },
        [=](int i, auto alignment) {
            // The scaled product is held in a register and stored twice, so writing dst1 cannot
            // alter what dst2 receives, even if dst1 is one of the inputs.
            const __m128 v = _mm_mul_ps(_mm_mul_ps(Load(a + i, alignment), Load(b + i, alignment)), vc);
            _mm_store_ps(dst1 + i, v);
            Store(dst2 + i, v, alignment);
        });
}

void NSSEFloatArrayMix2(float* dst, const float* a, float ca, const float* b, float cb, int n) {
    const __m128 vca = _mm_set1_ps(ca);
    const __m128 vcb = _mm_set1_ps(cb);
    RunLoop(
        dst, n,
        [=](int i) {
            return AllAligned({a + i, b + i});
        },
        [=](int i) { dst[i] = a[i] * ca + b[i] * cb; },
        [=](int i, auto alignment) {
            // Both inputs are scaled before anything is stored, so dst may be a or b for a running
            // mix. With a = 2, ca = 0.5, b = 4 and cb = 0.25 the result is 1 + 1 = 2.
            const __m128 va = _mm_mul_ps(Load(a + i, alignment), vca);
            const __m128 vb = _mm_mul_ps(Load(b + i, alignment), vcb);
            _mm_store_ps(dst + i, _mm_add_ps(va, vb));
        });
}

void NSSEFloatArrayMultiplyAccumulate(float* dst, const float* a, const float* b, int n) {
    RunLoop(
        dst, n,
        [=](int i) {
            return AllAligned({a + i, b + i});
        },
        [=](int i) { dst[i] += a[i] * b[i]; },
        [=](int i, auto alignment) {
            // The product is complete before dst is read: dst = 1, a = 2 and b = 3 give 7.
            const __m128 product = _mm_mul_ps(Load(a + i, alignment), Load(b + i, alignment));
            _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), product));
        });
}

void NSSEFloatArrayMultiplyScaleAccumulate(float* dst, const float* a, const float* b, int n, float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst, n,
        [=](int i) {
            return AllAligned({a + i, b + i});
        },
        [=](int i) { dst[i] += a[i] * b[i] * c; },
        [=](int i, auto alignment) {
            const __m128 product = _mm_mul_ps(_mm_mul_ps(Load(a + i, alignment), Load(b + i, alignment)), vc);
            _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), product));
        });
}

void NSSEFloatArrayMultiplyScaleAccumulate2(float* dst1, float* dst2, const float* a, const float* b, int n,
                                            float c) {
    const __m128 vc = _mm_set1_ps(c);
    RunLoop(
        dst1, n,
        [=](int i) {
            // dst2 belongs in this test although it is an output, because it is both loaded and
            // stored through the tag.
            return AllAligned({dst2 + i, a + i, b + i});
        },
        [=](int i) {
            // Kept in a local so that both outputs grow by the identical value, even when dst1 is
            // also a or b.
            const float product = a[i] * b[i] * c;
            dst1[i] += product;
            dst2[i] += product;
        },
        [=](int i, auto alignment) {
            const __m128 product = _mm_mul_ps(_mm_mul_ps(Load(a + i, alignment), Load(b + i, alignment)), vc);
            _mm_store_ps(dst1 + i, _mm_add_ps(_mm_load_ps(dst1 + i), product));
            Store(dst2 + i, _mm_add_ps(Load(dst2 + i, alignment), product), alignment);
        });
}

// x carries the held peaks from call to call, one per element. With g = 0.5, o = 0 and y steady at
// 0.2, a peak of 1 falls to 0.5, then 0.25, then stays at 0.2.
void NSSEFloatArrayPeakDecay(float* x, const float* y, int n, float g, float o) {
    const __m128 vg = _mm_set1_ps(g);
    const __m128 vo = _mm_set1_ps(o);
    RunLoop(
        x, n, [y](int i) { return IsAligned(y + i); }, [=](int i) { x[i] = MaxOf(x[i] * g + o, y[i]); },
        [=](int i, auto alignment) {
            const __m128 decayed = _mm_add_ps(_mm_mul_ps(_mm_load_ps(x + i), vg), vo);
            // The decayed value is the first operand, so if it is NaN, _mm_max_ps yields the
            // element of y and the held peak recovers from it.
            _mm_store_ps(x + i, _mm_max_ps(decayed, Load(y + i, alignment)));
        });
}
