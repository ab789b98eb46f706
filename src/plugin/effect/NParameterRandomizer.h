#pragma once

#include <cstdint>

struct NParameterDeclaration;

/// Whether a randomization amount counts as full: |amount − 1| below 1e-50. A full amount draws every
/// value afresh; a smaller one moves values by a random step that grows with it.
bool NIsFullRandomAmount(double amount) noexcept;

/// The amount a randomization works with: into 0 ... 1, NaN as 0 (nothing moves). Above 1 it is full.
double NLimitRandomAmount(double amount) noexcept;

/// Randomizes one declaration by `amount` (0 ... 1) from the library's shared random state, when it is
/// randomizable or `force` is set. Numbers, integers and lists take one draw each, also for amount 0;
/// switches and group switches take one only from amount 0.5 on. The result is clamped into the declared
/// range and a number's processing value follows its value.
void NRandomizeDeclaration(NParameterDeclaration& declaration, bool force, double amount);
