#pragma once

// The material every signal generator builds its Normal-mode period from: 16 standard shapes of one period
// each, 37 step-type shapes that shape the steps of a step sequence, their display names, and the names of
// the generator's two modes. The tables are computed once per process, on first use, and only read after.

#include "foundation/text/NString.h"

#include <array>
#include <cstdint>
#include <span>

/// Samples in one period of a wave table.
inline constexpr int32_t kSignalTableSize = 8192;
inline constexpr int32_t kStandardShapeCount = 16;
/// Samples in one step-type shape, covering one step from its start to its end.
inline constexpr int32_t kStepShapeSize = 1024;
inline constexpr int32_t kStepTypeCount = 37;
/// The shape position a new generator and the editors start from: the shape "Sine" alone.
inline constexpr double kDefaultShapePosition = 5.0;

using NSignalTable = std::array<float, kSignalTableSize>;
using NStepShape = std::array<float, kStepShapeSize>;

struct NSignalGeneratorTables {
    /// Sample i covers the phase i / 8192.
    std::array<NSignalTable, kStandardShapeCount> shapes;
    /// Sample k covers the position k / 1023 within a step.
    std::array<NStepShape, kStepTypeCount> stepShapes;
};

/// The shared tables, built by the first caller on any thread; concurrent first calls wait for that one
/// build.
const NSignalGeneratorTables& NInitSignalGeneratorTables();

/// "Exponencial" ... "Mess"; empty outside 0..15.
NString NStandardShapeName(int32_t index);
/// The same 16 names as one table of static texts, the form a shape value's display text reads them in.
std::span<const char* const, kStandardShapeCount> NStandardShapeNames() noexcept;
/// "Default" ... "Wobble 4 mirror"; empty outside 0..36.
NString NStepTypeName(int32_t type);

/// Which two neighbouring standard shapes a shape position morphs, and the weight of the upper one.
struct NShapeSplit {
    int32_t index = 0;
    double fraction = 0.0;
};

/// 15 or more gives shapes 14 and 15 with fraction 1 (shape 15 alone); a negative position (or NaN) counts
/// as 0; otherwise index = trunc(x), fraction = x − index.
NShapeSplit NSplitShapePosition(double x) noexcept;

/// The generator's modes; the value is the index of the name.
enum class NSignalGeneratorMode : int32_t { Normal = 0, Harmonics = 1 };
inline constexpr int32_t kSignalGeneratorModeCount = 2;

/// "Normal", "Harmonics"; empty for any other mode.
NString NSignalGeneratorModeToText(int32_t mode);
/// The mode of that name; 0 for an empty text or any other text.
int32_t NSignalGeneratorModeFromText(const NString& text);
