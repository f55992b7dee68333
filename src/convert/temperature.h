#pragma once

#include <array>

#include "units/category.h"

namespace velmora {

// The five rows of the temperature page, in row-number order; degrees Celsius is the scale that
// BaseValue holds while the page is in use.
enum class TemperatureScale { Celsius, Kelvin, Reaumur, Fahrenheit, Rankine };

inline constexpr int kTemperatureRowCount = 5;
inline constexpr int kFirstTemperatureRow = PageBase(kTemperaturePage) + 1;  // 152

constexpr TemperatureScale ScaleOfRow(int index) {
  return static_cast<TemperatureScale>(index);
}

// The index (0 to 4) of the temperature row with this row number, or -1 for any other row.
constexpr int TemperatureRowIndex(int row) {
  const int index = row - kFirstTemperatureRow;
  return index >= 0 && index < kTemperatureRowCount ? index : -1;
}

// The order in which the rows are written: Rankine before Fahrenheit.
inline constexpr std::array<int, kTemperatureRowCount> kTemperatureWriteOrder = {0, 1, 2, 4, 3};

double FromCelsius(TemperatureScale scale, double celsius);
double ToCelsius(TemperatureScale scale, double value);

// Absolute zero in the scale's own degrees: -273.15 ℃, 0 K, -218.52 °Ré, -459.67 ℉, 0 °R.
double AbsoluteZero(TemperatureScale scale);

// Whether `value`, in the scale's own degrees, lies below absolute zero and so is no
// temperature. The comparison is made in the scale itself with a small relative tolerance, so
// that absolute zero as shown by another row and typed back (-218.52 °Ré) still counts.
bool BelowAbsoluteZero(TemperatureScale scale, double value);

}  // namespace velmora
