/*
 * Converts between degrees Celsius and the four other scales, and checks values against absolute
 * zero. Celsius is the common scale: FromCelsius and ToCelsius each convert from or to it.
 * BelowAbsoluteZero compares a value in its own scale against AbsoluteZero's constant for that
 * scale.
 */
#include "convert/temperature.h"

#include <algorithm>
#include <cmath>

namespace velmora {

double FromCelsius(TemperatureScale scale, double celsius) {
  switch (scale) {
    case TemperatureScale::Celsius:
      return celsius;
    case TemperatureScale::Kelvin:
      return celsius + 273.15;
    case TemperatureScale::Reaumur:
      return celsius / 1.25;
    case TemperatureScale::Fahrenheit:
      // 100 ℃ gives 100 * 1.8 + 32 = 212 ℉; the Reaumur case above gives 100 / 1.25 = 80.
      return celsius * 1.8 + 32;
    case TemperatureScale::Rankine:
      return (celsius + 273.15) * 1.8;
  }
  // Reached only for a value outside the enumerators, which is then passed through unchanged.
  return celsius;
}

double ToCelsius(TemperatureScale scale, double value) {
  switch (scale) {
    case TemperatureScale::Celsius:
      return value;
    case TemperatureScale::Kelvin:
      return value - 273.15;
    case TemperatureScale::Reaumur:
      return value * 1.25;
    case TemperatureScale::Fahrenheit:
      return (value - 32) / 1.8;
    case TemperatureScale::Rankine:
      return value / 1.8 - 273.15;
  }
  return value;
}

double AbsoluteZero(TemperatureScale scale) {
  switch (scale) {
    case TemperatureScale::Celsius:
      return -273.15;
    case TemperatureScale::Kelvin:
    case TemperatureScale::Rankine:
      return 0.0;
    case TemperatureScale::Reaumur:
      return -218.52;
    case TemperatureScale::Fahrenheit:
      return -459.67;
  }
  return -273.15;
}

bool BelowAbsoluteZero(TemperatureScale scale, double value) {
  // A NaN is never reported as below absolute zero.
  if (std::isnan(value)) return false;
  const double zero = AbsoluteZero(scale);
  // Relative to the zero's size, at least to one degree, so that 0 K has a tolerance too.
  const double tolerance = 1e-9 * std::max(std::fabs(zero), 1.0);
  // For ℉ the tolerance is 1e-9 * 459.67, about 4.6e-7 degrees. For K the zero of 0 is raised to
  // 1, which gives 1e-9.
  return value < zero - tolerance;
}

}  // namespace velmora
