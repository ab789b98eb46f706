#!/usr/bin/env python3
"""Writes src/vectorkit/vmath/vkMathTables.cpp, the lookup tables of the vector maths.

Every entry is computed in exact rational arithmetic (fractions) from transcendental values taken to 100
decimal digits (decimal), then rounded to float or double by the rule its table states. The layouts and
names are declared in src/vectorkit/vmath/vkMathTables.h.

    python3 tools/gen_vmath_tables.py           writes the tables
    python3 tools/gen_vmath_tables.py --check   exits with 1 when the committed file differs from a fresh one,
                                                or when an entry breaks a property its table promises

A new table is one function that returns a Table (name, C++ element type, rows) and one line in TABLES.
"""

import decimal
import pathlib
import struct
import sys
from dataclasses import dataclass
from fractions import Fraction

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "src/vectorkit/vmath/vkMathTables.cpp"

decimal.getcontext().prec = 100
D = decimal.Decimal


# Exact values and rounding.


def exact(value):
    """A Decimal as the Fraction it denotes."""
    return Fraction(value)


def exp2(exponent):
    """2^exponent for a Fraction exponent, to 100 digits."""
    return exact((D(exponent.numerator) / D(exponent.denominator) * D(2).ln()).exp())


def ln(value):
    return exact(D(value.numerator).ln() - D(value.denominator).ln())


def log10(value):
    return exact(D(value.numerator).log10() - D(value.denominator).log10())


def round_integer(value, mode):
    """A Fraction rounded to an integer: "nearest" (ties to even), "zero" (toward zero) or "down"."""
    floor = value.numerator // value.denominator
    if mode == "down":
        return floor
    if mode == "zero":
        return floor if value >= 0 else -((-value).numerator // (-value).denominator)
    rest = value - floor
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and floor % 2 == 1):
        return floor + 1
    return floor


def exponent_of(value):
    """e with 2^e <= |value| < 2^(e+1), for a non-zero Fraction."""
    value = abs(value)
    e = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** e > value:
        e -= 1
    return e


def to_bits(value, bits, mode):
    """A Fraction rounded to `bits` significant bits (no range limits: tables hold normal numbers)."""
    if value == 0:
        return Fraction(0)
    step = Fraction(2) ** (exponent_of(value) - bits + 1)
    return round_integer(value / step, mode) * step


def to_multiple(value, step, mode):
    """A Fraction rounded to a multiple of `step`."""
    return round_integer(value / step, mode) * step


def f32(value, mode="nearest"):
    return to_bits(value, 24, mode)


def f64(value, mode="nearest"):
    return to_bits(value, 53, mode)


def f32_pattern(value):
    return struct.unpack("<I", struct.pack("<f", float(value)))[0]


def f64_pattern(value):
    return struct.unpack("<Q", struct.pack("<d", float(value)))[0]


def from_f32_pattern(bits):
    return Fraction(struct.unpack("<f", struct.pack("<I", bits))[0])


def from_f64_pattern(bits):
    return Fraction(struct.unpack("<d", struct.pack("<Q", bits))[0])


def significant_bits(value):
    """The number of significant bits of a Fraction that is a dyadic rational."""
    if value == 0:
        return 0
    value = abs(value)
    assert value.denominator & (value.denominator - 1) == 0, "not dyadic"
    numerator = value.numerator
    while numerator % 2 == 0:
        numerator //= 2
    return numerator.bit_length()


# The tables.


@dataclass
class Table:
    name: str
    row_type: str  # the C++ type of a row: a struct of vkMathTables.h, or float or double for one field
    kind: str  # "float" or "double": the type of every field
    comment: str
    rows: list  # each row a tuple of Fractions, one per field


def exp_pairs_float():
    """2^(j/128), j = 0 to 127: the head truncated to float, the relative tail rounded to float."""
    rows = []
    for j in range(128):
        value = exp2(Fraction(j, 128))
        head = f32(value, "zero")
        rows.append((head, f32(value / head - 1)))
    return Table("vkExp2Table32", "VkExp2Pair32", "float", "2^(j/128): head toward zero, relative tail to nearest", rows)


def exp_pairs_double():
    """2^(j/64), j = 0 to 63: the head and the relative tail, each the nearest double."""
    rows = []
    for j in range(64):
        value = exp2(Fraction(j, 64))
        head = f64(value)
        rows.append((head, f64(value / head - 1)))
    return Table("vkExp2Table64", "VkExp2Pair64", "double", "2^(j/64): head and relative tail to nearest", rows)


def ln_rows_float():
    """(L_hi, L_lo, R, 0), j = 0 to 64: R = 1/(1 + j/64) to a multiple of 1/256; -ln R split at 2^-14."""
    rows = []
    for j in range(65):
        r = to_multiple(Fraction(64, 64 + j), Fraction(1, 256), "nearest")
        minus_ln = -ln(r)
        hi = to_multiple(minus_ln, Fraction(1, 2**14), "down")
        rows.append((hi, f32(minus_ln - hi), r, Fraction(0)))
    return Table("vkLnTable32", "VkLnRow32", "float", "(-ln R high, low, R, 0) for R near 1/(1 + j/64)", rows)


LN2_HI_64 = from_f64_pattern(0x3FE62E42FEFA3800)
LN2_LO_64 = from_f64_pattern(0x3D2EF35793C76730)


def ln_rows_double():
    """(R, L_hi, L_lo), j = 0 to 64: R = 1/(1 + j/64) to a multiple of 2^-11; -ln R split at 2^-42."""
    rows = []
    for j in range(65):
        r = to_multiple(Fraction(64, 64 + j), Fraction(1, 2**11), "nearest")
        if j == 64:
            rows.append((r, LN2_HI_64, LN2_LO_64))
            continue
        minus_ln = -ln(r)
        hi = to_multiple(minus_ln, Fraction(1, 2**42), "nearest")
        rows.append((r, hi, f64(minus_ln - hi)))
    return Table("vkLnTable64", "VkLnRow64", "double", "(R, -ln R high, low) for R near 1/(1 + j/64)", rows)


LOG10_C = Fraction(111, 256)
LOG10_2 = log10(Fraction(2))


def log10_rows_float():
    """(r, T_hi, T_lo, 0), i = 0 to 128: r = c/(1 + i/128) toward zero to 8 bits; T = log10(c/r)."""
    rows = []
    for i in range(129):
        r = to_bits(LOG10_C / (1 + Fraction(i, 128)), 8, "zero")
        t = log10(LOG10_C / r) - (LOG10_2 if i >= 64 else 0)
        if t == 0 or i in (0, 127, 128):
            rows.append((r, Fraction(0), Fraction(0), Fraction(0)))
            continue
        hi = from_f32_pattern(f32_pattern(f32(t)) & 0xFFFF8000)
        rows.append((r, hi, f32(t - hi), Fraction(0)))
    return Table("vkLog10Table32", "VkLog10Row32", "float", "(r, log10(c/r) high, low, 0); from row 64 less log10(2)", rows)


LOG10_2_HI_64 = from_f64_pattern(0x3FD34413509F8000)
LOG10_2_LO_64 = from_f64_pattern(0xBD380433B83B532A)


def log10_rows_double():
    """(r, T_hi, T_lo), i = 0 to 64: q = 1/(1 + i/64) to a multiple of 1/128, r = c q, T = -log10 q."""
    rows = []
    for i in range(65):
        q = to_multiple(Fraction(64, 64 + i), Fraction(1, 128), "nearest")
        r = LOG10_C * q
        if i == 64:
            rows.append((r, LOG10_2_HI_64, LOG10_2_LO_64))
            continue
        t = -log10(q)
        hi = to_multiple(t, Fraction(1, 2**42), "nearest")
        rows.append((r, hi, f64(t - hi)))
    return Table("vkLog10Table64", "VkLog10Row64", "double", "(r = c q, -log10 q high, low) for q near 1/(1 + i/64)", rows)


def sqrt_seeds():
    """1/sqrt(y_j) to a multiple of 2^-11, y_j = 1 + j/256 below 256, else 2(1 + (j - 256)/256)."""
    rows = []
    for j in range(512):
        y = 1 + Fraction(j, 256) if j < 256 else 2 * (1 + Fraction(j - 256, 256))
        scaled = exact(D(2048) / (D(y.numerator) / D(y.denominator)).sqrt())
        rows.append((Fraction(round_integer(scaled, "nearest"), 2048),))
    return Table("vkSqrtSeeds64", "double", "double", "1/sqrt(y) at the left end of 512 intervals of [1, 4)", rows)


# π, and the sine and cosine tables.


def pi_fraction(bits):
    """π to `bits` bits after the point, from Machin's formula in integers (error below 2^-bits)."""
    guard = 32
    one = 1 << (bits + guard)

    def arctan_of_reciprocal(n):
        total, term, k = 0, one // n, 0
        while term:
            total += term // (2 * k + 1) if k % 2 == 0 else -(term // (2 * k + 1))
            term //= n * n
            k += 1
        return total

    return Fraction(16 * arctan_of_reciprocal(5) - 4 * arctan_of_reciprocal(239), one)


# Enough bits for the 49 chunks of 4/π (1225 bits) and a wide margin.
PI = pi_fraction(1400)


def sin_decimal(angle):
    """sin of a Fraction angle of magnitude at most 2, to 100 digits, by its Taylor series."""
    x = D(angle.numerator) / D(angle.denominator)
    term, total, k = x, x, 1
    while abs(term) > D(10) ** -110:
        term = -term * x * x / ((2 * k) * (2 * k + 1))
        total += term
        k += 1
    return exact(total)


def sin_of_32nds(k):
    """sin(kπ/32) to 100 digits, exact where it is 0 or ±1."""
    k %= 64
    sign, m = (1, k) if k < 32 else (-1, k - 32)
    m = 32 - m if m > 16 else m
    if m == 0:
        return Fraction(0)
    if m == 16:
        return Fraction(sign)
    return sign * sin_decimal(PI * Fraction(m, 32))


def sincos_rows():
    """(cos a - P, sin a, sin a - field 2 to 24 bits, P) for a = kπ/32, k = 0 to 63, P the power of two
    nearest |cos a| with the sign of cos a. Where cos a is 0, P is -0.0 and field 1 the zero signed as cos
    is just below a."""
    rows = []
    for k in range(64):
        sine, cosine = sin_of_32nds(k), sin_of_32nds(k + 16)
        sin_high = f64(sine)
        sin_tail = to_bits(sine - sin_high, 24, "nearest")
        if cosine == 0:
            rows.append((0.0 if k == 16 else -0.0, sin_high, sin_tail, -0.0))
            continue
        e = exponent_of(cosine)
        low, high = Fraction(2) ** e, Fraction(2) ** (e + 1)
        power = low if abs(cosine) - low < high - abs(cosine) else high
        power = power if cosine > 0 else -power
        rows.append((f64(cosine - power), sin_high, sin_tail, power))
    return Table("vkSinCosTable", "VkSinCosAngle", "double", "(cos a - P, sin a, its tail, P) for a = k pi/32", rows)


def four_over_pi_chunks():
    """Entry i, 1 to 49: the i-th group of 25 bits of 4/π, weighted so that the groups sum to 4/π 2^200;
    entries 0, 50 and 51 are 0."""
    four_over_pi = 4 / PI
    rows = [(Fraction(0),)]
    for i in range(1, 50):
        group = round_integer(four_over_pi * 2 ** (25 * i - 1), "down") % 2**25
        rows.append((group * Fraction(2) ** (201 - 25 * i),))
    rows += [(Fraction(0),), (Fraction(0),)]
    return Table("vkFourOverPiChunks", "double", "double", "25-bit groups of 4/pi, scaled to sum to 4/pi 2^200", rows)


# The power families.


def log2(value):
    return exact((D(value.numerator).ln() - D(value.denominator).ln()) / D(2).ln())


def pow_ln_pairs():
    """(ln(1 + j/256), 1/(1 + j/256)), j = 0 to 256, each the nearest double."""
    rows = [(f64(ln(1 + Fraction(j, 256))), f64(Fraction(256, 256 + j))) for j in range(257)]
    return Table("vkPowLnTable", "VkPowLnPair", "double", "(ln m, 1/m) for m = 1 + j/256, nearest", rows)


def exp2_doubles():
    """2^(j/128), j = 0 to 127, the nearest double."""
    rows = [(f64(exp2(Fraction(j, 128))),) for j in range(128)]
    return Table("vkExp2Table128", "double", "double", "2^(j/128), nearest", rows)


def split_log(value):
    """(high, low): the high part toward zero to a multiple of 2^-42, the rest to the nearest double."""
    high = to_multiple(value, Fraction(1, 2**42), "zero")
    return (high, f64(value - high))


POW_T1 = [to_multiple(Fraction(32, 32 + w), Fraction(1, 2**15), "nearest") for w in range(33)]
POW_T2 = [Fraction(text) for text in (
    "1.0 0.998046875 0.99609375 0.994171142578125 0.99224853515625 0.990325927734375 0.9884033203125 "
    "0.98651123046875 0.984619140625 0.98272705078125 0.9808349609375 0.978973388671875 0.97711181640625 "
    "0.975250244140625 0.973388671875 1.01690673828125 1.015869140625 1.014892578125 1.01385498046875 "
    "1.01287841796875 1.0118408203125 1.0108642578125 1.0098876953125 1.00885009765625 1.00787353515625 "
    "1.00689697265625 1.00592041015625 1.0048828125 1.00390625 1.0029296875 1.001953125 1.0009765625 1.0"
).split()]
POW_C = Fraction("1.4426949024200439453125")  # 1/ln 2 toward zero to 24 bits


def pow_t3_z(i):
    return 1 + Fraction(i, 32768) if i <= 60 else 1 - Fraction(128 - i, 65536)


POW_T3 = [to_multiple(POW_C / pow_t3_z(i), Fraction(1, 2**22), "nearest") for i in range(129)]


def pow_reciprocals(name, values, comment):
    return Table(name, "double", "double", comment, [(value,) for value in values])


def pow_t1():
    return pow_reciprocals("vkPowT1", POW_T1, "1/(1 + w/32) to a multiple of 2^-15")


def pow_l1():
    rows = [split_log(-log2(t) - (1 if w >= 16 else 0)) for w, t in enumerate(POW_T1)]
    return Table("vkPowL1", "VkDoublePair", "double", "-log2 T1 (less 1 from w = 16), split at 2^-42", rows)


def pow_t2():
    return pow_reciprocals("vkPowT2", POW_T2, "the second reciprocals")


def pow_l2():
    return Table("vkPowL2", "VkDoublePair", "double", "-log2 T2, split at 2^-42", [split_log(-log2(t)) for t in POW_T2])


def pow_t3():
    return pow_reciprocals("vkPowT3", POW_T3, "c/z_i to a multiple of 2^-22")


def pow_l3():
    rows = [split_log(-log2(t / POW_C)) for t in POW_T3]
    return Table("vkPowL3", "VkDoublePair", "double", "-log2(T3/c), split at 2^-42", rows)


def pow_exp2_pairs():
    """2^(j/128) = high + low: high the nearest double, low the rest toward zero."""
    rows = []
    for j in range(128):
        value = exp2(Fraction(j, 128))
        high = f64(value)
        rows.append((high, f64(value - high, "zero")))
    return Table("vkPowExp2", "VkDoublePair", "double", "2^(j/128): nearest high part, low part toward zero", rows)


TABLES = [
    exp_pairs_float,
    exp_pairs_double,
    ln_rows_float,
    ln_rows_double,
    log10_rows_float,
    log10_rows_double,
    sqrt_seeds,
    sincos_rows,
    four_over_pi_chunks,
    pow_ln_pairs,
    exp2_doubles,
    pow_t1,
    pow_l1,
    pow_t2,
    pow_l2,
    pow_t3,
    pow_l3,
    pow_exp2_pairs,
]


# Properties the tables promise beyond their rules: the rows that the layouts document.


def properties(tables):
    by_name = {table.name: table.rows for table in tables}
    problems = []

    def expect(condition, text):
        if not condition:
            problems.append(text)

    exp32 = by_name["vkExp2Table32"]
    expect(exp32[0] == (1, 0), "2^(0/128) is not (1, 0)")
    for j, (head, tail) in enumerate(exp32):
        error = abs(head * (1 + tail) - exp2(Fraction(j, 128))) / exp2(Fraction(j, 128))
        expect(error <= Fraction(1, 2**48), f"2^({j}/128) head and tail are {float(error)} apart")
    ln32 = by_name["vkLnTable32"]
    expect(ln32[1][2] == Fraction(63, 64), "R[1] is not 0.984375")
    expect(f32_pattern(ln32[64][0]) == 0x3F317000, "ln 2 head of the float table")
    expect(f32_pattern(ln32[64][1]) == 0x3805FDF4, "ln 2 tail of the float table")
    for j, (_, hi, lo) in enumerate(by_name["vkLnTable64"]):
        expect(hi.denominator <= 2**42, f"ln row {j}: high part not a multiple of 2^-42")
        if j < 64:
            r = by_name["vkLnTable64"][j][0]
            expect(abs(hi - (-ln(r))) <= Fraction(1, 2**38), f"ln row {j}: high part too far")
    log32 = by_name["vkLog10Table32"]
    expect([float(x) for x in log32[0][:3]] == [0.43359375, 0, 0], "log10 row 0")
    expect(float(log32[1][0]) == 0.4296875 and float(log32[64][0]) == 0.2890625, "log10 rows 1 and 64: r")
    expect(float(log32[127][0]) == 0.216796875 and float(log32[128][0]) == 0.216796875, "log10 rows 127, 128")
    expect(float(log32[1][1]) == 0.0039215087890625, "log10 row 1: T_hi")
    expect(f32_pattern(log32[1][2]) == f32_pattern(Fraction(8.78483934e-06)), "log10 row 1: T_lo")
    expect(float(log32[63][1]) == 0.17578125, "log10 row 63: T_hi")
    expect(f32_pattern(log32[63][2]) == f32_pattern(Fraction(0.000310009054)), "log10 row 63: T_lo")
    expect(float(log32[64][1]) == -0.124755859375, "log10 row 64: T_hi")
    expect(f32_pattern(log32[64][2]) == f32_pattern(Fraction(-0.000182877237)), "log10 row 64: T_lo")
    for i, (r, hi, _, _) in enumerate(log32):
        expect(significant_bits(r) <= 8 and significant_bits(hi) <= 9, f"log10 row {i}: too many bits")
    log64 = by_name["vkLog10Table64"]
    expect(float(log64[1][0]) == 0.42681884765625, "log10 double row 1: r")
    expect(log64[62][0] == log64[63][0], "log10 double rows 62 and 63 differ")
    for i, (r, hi, lo) in enumerate(log64):
        expect(significant_bits(hi) <= 41 and abs(lo) < Fraction(17, 10**13), f"log10 double row {i}: split")
        expect(abs(hi + lo - log10(LOG10_C / r)) < Fraction(1, 10**28), f"log10 double row {i}: value")
    seeds = [row[0] for row in by_name["vkSqrtSeeds64"]]
    expect([float(seeds[j]) for j in (0, 255, 256, 511)] == [1.0, 0.7080078125, 0.70703125, 0.50048828125],
           "square-root seeds 0, 255, 256, 511")

    sincos = by_name["vkSinCosTable"]
    telling = {
        0: ("0.0", "0.0", "0.0", "1.0"),
        1: ("-0.0048152733278031138", "0.098017140329560604", "-1.6345824060817233e-18", "1.0"),
        8: ("0.20710678118654752", "0.70710678118654757", "-4.8336467839381133e-17", "0.5"),
        12: ("-0.11731656763491023", "0.92387953251128674", "1.7645047904427988e-17", "0.5"),
        16: ("0.0", "1.0", "0.0", "-0.0"),
        32: ("0.0", "0.0", "0.0", "-1.0"),
        48: ("-0.0", "-1.0", "0.0", "-0.0"),
    }
    for k, fields in telling.items():
        expect([f64_pattern(value) for value in sincos[k]] == [f64_pattern(float(text)) for text in fields],
               f"sine-cosine row {k}")
    quarter = [1] * 8 + [Fraction(1, 2)] * 5 + [Fraction(1, 4)] * 2 + [Fraction(1, 8)]  # k = 0 to 15
    powers = quarter + [0] + [-p for p in reversed(quarter)] + [-p for p in quarter[1:]] + [0] + quarter[:0:-1]
    expect([Fraction(row[3]) for row in sincos] == powers, "sine-cosine powers of two")
    for k, (rest, sine, tail, power) in enumerate(sincos):
        cosine = sin_of_32nds(k + 16)
        expect(abs(Fraction(rest) + Fraction(power) - cosine) < Fraction(1, 2**55), f"sine-cosine row {k}: cosine")
        expect(abs(Fraction(sine) + Fraction(tail) - sin_of_32nds(k)) < Fraction(1, 2**76), f"sine-cosine row {k}: sine")
    chunks = [row[0] for row in by_name["vkFourOverPiChunks"]]
    expect([f64_pattern(chunks[i]) for i in (1, 2, 49)] == [0x4C745F3060000000, 0x4AEB939100000000, 0x016AEAFC20000000],
           "chunks 1, 2 and 49 of 4/pi")
    expect(chunks[0] == chunks[50] == chunks[51] == 0, "chunks 0, 50 and 51 of 4/pi")
    expect(all(significant_bits(chunk) <= 25 for chunk in chunks), "a chunk of 4/pi has more than 25 bits")
    expect(abs(sum(chunks) - 4 / PI * 2**200) < Fraction(2) ** (201 - 25 * 49), "the chunks do not sum to 4/pi")
    expect(abs(pi_fraction(1500) - PI) < Fraction(1, 2**1390), "pi is not stable in its last bits")
    ln_pairs = by_name["vkPowLnTable"]
    expect(ln_pairs[0] == (0, 1) and ln_pairs[256][1] == Fraction(1, 2), "power logarithm rows 0 and 256")
    expect(f64_pattern(ln_pairs[256][0]) == 0x3FE62E42FEFA39EF, "power logarithm row 256: ln 2")
    t1 = [row[0] for row in by_name["vkPowT1"]]
    expect([float(t1[w]) for w in (0, 1, 16, 32)] == [1.0, 0.969696044921875, 0.666656494140625, 0.5], "T1 rows")
    t2 = [row[0] for row in by_name["vkPowT2"]]
    for u, t in enumerate(t2):
        rule = Fraction(512, 512 + u) if u <= 14 else Fraction(1024, 992 + u)
        expect(abs(t - rule) <= Fraction(1, 2**15), f"T2 row {u} is far from its rule")
    t3 = [row[0] for row in by_name["vkPowT3"]]
    expect(max(significant_bits(t) for t in t1 + t2) <= 15 and max(significant_bits(t) for t in t3) <= 23,
           "power reciprocals too wide for an exact product")
    for name in ("vkPowL1", "vkPowL2", "vkPowL3"):
        expect(all(row[0].denominator <= 2**42 for row in by_name[name]), f"{name}: high part off the 2^-42 grid")
    exp2_pairs = by_name["vkPowExp2"]
    expect(exp2_pairs[0] == (1, 0), "2^(0/128) pair")
    for j, (high, low) in enumerate(exp2_pairs):
        expect(Fraction(high) == by_name["vkExp2Table128"][j][0], f"2^({j}/128): the two tables differ")
        expect(abs(high + low - exp2(Fraction(j, 128))) < Fraction(1, 2**104), f"2^({j}/128) pair")
    return problems


# Output.


def literal(value, kind):
    """An exact C++ hexadecimal floating literal."""
    text = float(value).hex()
    mantissa, exponent = text.split("p")
    if "." in mantissa:
        mantissa = mantissa.rstrip("0").rstrip(".")
    return f"{mantissa}p{exponent}" + ("f" if kind == "float" else "")


def render(tables):
    lines = [
        "// Generated by tools/gen_vmath_tables.py in exact arithmetic; edit the generator, not this file.",
        '#include "vectorkit/vmath/vkMathTables.h"',
    ]
    for table in tables:
        lines += ["", f"// {table.comment}.", f"alignas(16) const {table.row_type} {table.name}[{len(table.rows)}] = {{"]
        if len(table.rows[0]) == 1:
            values = [literal(row[0], table.kind) for row in table.rows]
            for start in range(0, len(values), 4):
                lines.append("    " + ", ".join(values[start:start + 4]) + ",")
        for row in table.rows if len(table.rows[0]) > 1 else []:
            cells = ", ".join(literal(value, table.kind) for value in row)
            lines.append(f"    {{{cells}}},")
        lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    if sys.argv[1:] not in ([], ["--check"]):
        print(__doc__, file=sys.stderr)
        return 2
    tables = [make() for make in TABLES]
    if sys.argv[1:] == ["--check"]:
        problems = properties(tables)
        if not OUTPUT.exists() or OUTPUT.read_text() != render(tables):
            problems.append(f"{OUTPUT} is not what the generator writes")
        for problem in problems:
            print(problem, file=sys.stderr)
        return 1 if problems else 0
    problems = properties(tables)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    OUTPUT.write_text(render(tables))
    print(f"{OUTPUT}: {len(tables)} tables")
    return 0


if __name__ == "__main__":
    sys.exit(main())
