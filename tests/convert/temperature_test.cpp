/*
 * Checks the temperature conversions between Celsius and each scale in both directions, and the
 * absolute-zero check on values given in a scale's own units. Each row of the two tables is one
 * case, and its name becomes the GoogleTest case name.
 */
#include "convert/temperature.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora {
namespace {

// One fixed point: celsius is the Celsius temperature and value is the same temperature in scale.
struct ScaleCase {
  const char* name;
  TemperatureScale scale;
  double celsius;
  double value;
  // Prints the row's name when GoogleTest reports a failing parameter.
  friend std::ostream& operator<<(std::ostream& os, const ScaleCase& c) { return os << c.name; }
};

// clang-format off
const ScaleCase kCases[] = {
  {"celsius_boiling",    TemperatureScale::Celsius,    100,     100},
  {"kelvin_boiling",     TemperatureScale::Kelvin,     100,     373.15},
  {"reaumur_boiling",    TemperatureScale::Reaumur,    100,     80},
  {"fahrenheit_boiling", TemperatureScale::Fahrenheit, 100,     212},
  {"rankine_boiling",    TemperatureScale::Rankine,    100,     671.67},
  {"kelvin_absolute",    TemperatureScale::Kelvin,     -273.15, 0},
  {"rankine_absolute",   TemperatureScale::Rankine,    -273.15, 0},
  {"fahrenheit_minus40", TemperatureScale::Fahrenheit, -40,     -40},
  {"reaumur_freezing",   TemperatureScale::Reaumur,    0,       0},
};
// clang-format on

class TemperatureTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TemperatureTest, ConvertsBothWays) {
  const ScaleCase& c = GetParam();
  // Both directions use a 1e-9 tolerance, because results like 373.15 or 671.67 need not come out
  // exact in binary floating point.
  EXPECT_NEAR(FromCelsius(c.scale, c.celsius), c.value, 1e-9);
  EXPECT_NEAR(ToCelsius(c.scale, c.value), c.celsius, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemperatureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// value is given in scale's own units; below is the answer expected from BelowAbsoluteZero.
struct ZeroCase {
  const char* name;
  TemperatureScale scale;
  double value;
  bool below;
  friend std::ostream& operator<<(std::ostream& os, const ZeroCase& c) { return os << c.name; }
};

// clang-format off
const ZeroCase kZeroCases[] = {
  {"celsius_minus300",      TemperatureScale::Celsius,    -300,      true},
  {"celsius_zero_itself",   TemperatureScale::Celsius,    -273.15,   false},
  {"celsius_just_below",    TemperatureScale::Celsius,    -273.16,   true},
  {"kelvin_zero",           TemperatureScale::Kelvin,     0,         false},
  {"kelvin_negative",       TemperatureScale::Kelvin,     -0.001,    true},
  {"reaumur_typed_back",    TemperatureScale::Reaumur,    -218.52,   false},
  {"reaumur_from_celsius",  TemperatureScale::Reaumur,    FromCelsius(TemperatureScale::Reaumur, -273.15), false},
  {"reaumur_below",         TemperatureScale::Reaumur,    -218.53,   true},
  {"fahrenheit_zero",       TemperatureScale::Fahrenheit, -459.67,   false},
  {"fahrenheit_from_kelvin",TemperatureScale::Fahrenheit, FromCelsius(TemperatureScale::Fahrenheit, ToCelsius(TemperatureScale::Kelvin, 0)), false},
  {"fahrenheit_below",      TemperatureScale::Fahrenheit, -460,      true},
  {"rankine_negative",      TemperatureScale::Rankine,    -1,        true},
  {"rankine_room",          TemperatureScale::Rankine,    530,       false},
};
// clang-format on

class AbsoluteZeroTest : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(AbsoluteZeroTest, TellsATemperatureFromNone) {
  const ZeroCase& c = GetParam();
  EXPECT_EQ(BelowAbsoluteZero(c.scale, c.value), c.below);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteZeroTest, ::testing::ValuesIn(kZeroCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
