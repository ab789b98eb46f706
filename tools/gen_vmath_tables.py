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


TABLES = [
    exp_pairs_float,
    exp_pairs_double,
    ln_rows_float,
    ln_rows_double,
    log10_rows_float,
    log10_rows_double,
    sqrt_seeds,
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
