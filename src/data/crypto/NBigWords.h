#pragma once

#include <cstdint>

// Arithmetic on unsigned multi-precision numbers held as arrays of 32-bit words, least significant word
// first. Unless said otherwise all arrays of one call have the length `n`, and the result may not share
// memory with an operand. The modular routines work in fixed scratch space: their numbers have at most
// `kBigMaxWords` words, products at most `kBigMaxProductWords`; longer numbers are refused with -1.

inline constexpr int32_t kBigMaxWords = 201;
inline constexpr int32_t kBigMaxProductWords = 2 * kBigMaxWords;

/// a = b + c; the carry out (0 or 1). `a` may be `b` or `c`.
uint32_t NBigAdd(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept;
/// a = b - c; the borrow out (0 or 1). `a` may be `b` or `c`.
uint32_t NBigSubtract(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept;
/// a = b - word, the borrow carried up; the borrow out. `a` may be `b`.
uint32_t NBigSubtractWord(uint32_t* a, const uint32_t* b, uint32_t word, int32_t n) noexcept;
/// The sign of b - c (-1, 0 or 1), compared from the top word down.
int NBigCompareWords(const uint32_t* b, const uint32_t* c, int32_t n) noexcept;
/// a = b. `a` may be `b`.
void NBigAssign(uint32_t* a, const uint32_t* b, int32_t n) noexcept;
/// a = word, the other words 0.
void NBigAssignWord(uint32_t* a, uint32_t word, int32_t n) noexcept;
/// a = b shifted up by `bits` (below 32); the bits shifted out of the top. 32 bits or more do nothing and
/// give 0. `a` may be `b`.
uint32_t NBigShiftLeft(uint32_t* a, const uint32_t* b, int32_t bits, int32_t n) noexcept;
/// a = b shifted down by `bits` (below 32); the bits shifted out of the bottom, in the top of the result.
/// 32 bits or more do nothing and give 0. `a` may be `b`.
uint32_t NBigShiftRight(uint32_t* a, const uint32_t* b, int32_t bits, int32_t n) noexcept;
/// The 64-bit product of two words.
uint64_t NBigWordMultiply(uint32_t b, uint32_t c) noexcept;
/// a (2n words) = b x c (n words each).
void NBigMultiply(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept;
/// a -= word x b; the borrow word out of the top.
uint32_t NBigSubtractWordMultiple(uint32_t* a, uint32_t word, const uint32_t* b, int32_t n) noexcept;
/// Divides the two-word value high:low by `divisor`, whose top bit must be set, with `high` below it: 0 and
/// the quotient and remainder, or -1 (nothing computed) otherwise.
int NBigWordDivide(uint32_t& quotient, uint32_t& remainder, uint32_t high, uint32_t low,
                   uint32_t divisor) noexcept;
/// quotient = a / word; the remainder. A word of 0 computes nothing and gives 0. `quotient` may be `a`.
uint32_t NBigDivideByWord(uint32_t* quotient, const uint32_t* a, uint32_t word, int32_t n) noexcept;
/// Long division of `a` (n words) by `d` (m words): `quotient` (n words) and `remainder` (m words). Either
/// output may be null when not wanted. A zero divisor gives -1 and computes nothing; so do n or m above
/// `kBigMaxProductWords`. A dividend smaller than the divisor is its own remainder.
int NBigDivide(uint32_t* quotient, uint32_t* remainder, const uint32_t* a, int32_t n, const uint32_t* d,
               int32_t m) noexcept;
/// a = b x c mod d; -1 for a zero modulus or n above `kBigMaxWords`.
int NBigModMultiply(uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d, int32_t n) noexcept;
/// a = b ^ c mod d, left to right over the bits of c; -1 for a length of 0, a zero modulus or n above
/// `kBigMaxWords`.
int NBigModPow(uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d, int32_t n) noexcept;
/// a = the inverse of b modulo c (extended Euclidean algorithm); -1, with a = 0, when there is none or n is
/// above `kBigMaxWords`.
int NBigModInverse(uint32_t* a, const uint32_t* b, const uint32_t* c, int32_t n) noexcept;
/// Whether `number` is probably prime: not even, no multiple of the odd primes up to 107, and passing
/// `rounds` Miller-Rabin rounds with random bases. Throws `NException` when the system's random source
/// fails.
bool NBigIsProbablePrime(const uint32_t* number, int32_t n, int32_t rounds);
/// A random integer from `from` to `from + span` (wrapping modulo 2^32), from the system's random source.
/// Throws `NException` when that fails.
uint32_t NBigRandomWord(uint32_t from, uint32_t span);
