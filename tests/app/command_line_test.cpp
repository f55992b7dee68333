/*
 * Checks ParseCommandLine. A sound argument list fills config, smoke_test and the page. Each
 * faulty list returns a fault that contains its reason, while config and smoke_test keep their
 * defaults.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace velmora {
namespace {

QStringList Arguments(std::initializer_list<const char*> rest) {
  // The first argument stands for the program, as in argv, so the parser finds the options after
  // it.
  QStringList arguments{QStringLiteral("velmora")};
  for (const char* argument : rest) arguments << QString::fromUtf8(argument);
  return arguments;
}

TEST(CommandLineTest, SoundLinesAreReadIntoTheirFields) {
  const CommandLine none = ParseCommandLine(Arguments({}));
  EXPECT_TRUE(none.fault.isEmpty());
  EXPECT_TRUE(none.config.empty());
  EXPECT_FALSE(none.smoke_test);
  EXPECT_EQ(none.window_smoke_test, -1);

  const CommandLine all =
      ParseCommandLine(Arguments({"--config", "mine.dat", "--smoke-test", "32"}));
  EXPECT_TRUE(all.fault.isEmpty()) << all.fault.toStdString();
  EXPECT_EQ(all.config, std::filesystem::path("mine.dat"));
  EXPECT_TRUE(all.smoke_test);
  // Page 32 is taken here, while 33 is refused among the faulty cases below.
  EXPECT_EQ(all.smoke_test_page, 32);
}

// A fault comes back as text for the caller to report; the parse itself never ends the process,
// which would leave the application's threads running through the exit handlers.
TEST(CommandLineTest, FaultsAreReturnedWithTheirReason) {
  // Each case pairs an argument list with a piece of text that its fault must contain; the rest of
  // the message is not checked.
  const struct {
    std::initializer_list<const char*> arguments;
    const char* reason;
  } cases[] = {
      {{"--no-such-option"}, "no-such-option"},
      {{"--config"}, "config"},
      {{"--config", ""}, "--config needs a file name"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--smoke-test", "33"}, "--smoke-test takes a page"},
      {{"--smoke-test", "x"}, "--smoke-test takes a page"},
      {{"--smoke-test-windows", "601"}, "--smoke-test-windows takes"},
  };
  for (const auto& test : cases) {
    const CommandLine parsed = ParseCommandLine(Arguments(test.arguments));
    SCOPED_TRACE(Arguments(test.arguments).join(' ').toStdString());
    EXPECT_TRUE(parsed.fault.contains(QString::fromUtf8(test.reason)))
        << parsed.fault.toStdString();
    // The fields are checked as well, so a faulty list leaves nothing half set.
    EXPECT_TRUE(parsed.config.empty());
    EXPECT_FALSE(parsed.smoke_test);
  }
}

}  // namespace
}  // namespace velmora
