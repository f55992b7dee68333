// A save of the options dialog that the file system refuses: said, and nothing typed is lost.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_file_testing.h"
#include "support/temp_dir.h"
#include "ui/options_fixture.h"
#include "ui/options_window_design.h"
#include "ui/unit_manager_support.h"

namespace velmora {
namespace {

using testing::OptionsTest;
using testing::Widget;

constexpr const char* kConfig =
    "[通用设置]\n界面风格=1\n小数保留位数=6\n是否千位分隔=1\n记住最后类别=0\n"
    "跨度=300\n上下间隔=24\n每列个数=15\n"
    "[按钮的命名]\nunit1=长度\n[unit1]\n2=米,1\n3=千分之一,1000\n";

// How the file system refuses the save, made in a folder of the test's own, and undone.
enum class Refusal { kLinkToDevice, kReadOnlyFolder, kFullDisk };

struct RefusalCase {
  const char* name;
  Refusal refusal;
  const char* reason;  // as the message says it
};

const RefusalCase kRefusals[] = {
    {"LinkToADevice", Refusal::kLinkToDevice, "文件的位置上不是普通文件"},
    {"ReadOnlyFolder", Refusal::kReadOnlyFolder, ""},
    {"FullDisk", Refusal::kFullDisk, "磁盘空间已满"},
};

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class OptionsSaveTest : public OptionsTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
    OptionsTest::TearDown();
  }

  std::filesystem::path File() const { return folder_ / "config.dat"; }

  void WriteFile() {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << ConfigBytes();
  }

  // Makes saving to File() fail; false (with the reason in `why`) where this machine cannot.
  bool Refuse(Refusal refusal, std::string& why) {
    switch (refusal) {
      case Refusal::kLinkToDevice:
        std::filesystem::remove(File());
        std::filesystem::create_symlink("/dev/full", File());
        return true;
      case Refusal::kReadOnlyFolder:
        if (::geteuid() != 0) {
          // Mode 555 stops a normal user; root passes permissions by, and needs a mount.
          std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
          return true;
        }
        mounted_ = Shell("mount --bind " + folder_.path().string() + " " + folder_.path().string());
        if (mounted_ && Shell("mount -o remount,ro,bind " + folder_.path().string())) return true;
        why = "mount refused here: a read-only bind mount needs root and a permitting container";
        return false;
      case Refusal::kFullDisk: {
        const std::string bytes = ConfigBytes();
        mounted_ = ::geteuid() == 0 &&
                   Shell("mount -t tmpfs -o size=64k tmpfs " + folder_.path().string());
        if (!mounted_) {
          why = "a small tmpfs cannot be mounted here (needs root and a permitting container)";
          return false;
        }
        std::ofstream(File(), std::ios::binary) << bytes;
        Shell("dd if=/dev/zero of=" + (folder_ / "fill").string() + " bs=4k");
        return true;
      }
    }
    return false;
  }

  // Takes the refusal back: the next save can succeed.
  void Allow(Refusal refusal) {
    switch (refusal) {
      case Refusal::kLinkToDevice:
        std::filesystem::remove(File());
        WriteFile();
        break;
      case Refusal::kReadOnlyFolder:
        if (mounted_) {
          Shell("mount -o remount,rw,bind " + folder_.path().string());
        } else {
          std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
        }
        break;
      case Refusal::kFullDisk:
        std::filesystem::remove(folder_ / "fill");
        break;
    }
  }

  testing::TempDir folder_;
  bool mounted_ = false;
};

TEST_P(OptionsSaveTest, AFailedSaveIsSaidAndNothingTypedIsLost) {
  // State: the settings in a folder whose saves the file system refuses.  Action: 3 decimal
  // places, Apply; then the refusal taken back, Apply again.
  // Expected: a message naming the file and the reason; the dialog stays with 3 in its box; the
  // value in memory stays 6 and the file unchanged; the second Apply saves 3.
  const RefusalCase& c = GetParam();
  Start(kConfig);
  WriteFile();
  SetSettingsPath(File());
  std::string why;
  if (!Refuse(c.refusal, why)) GTEST_SKIP() << why;

  testing::MessageLog messages;
  WithOptions([&](Window* options) {
    TypeInto(options, kDecimalPlacesBox, "3");
    Click(options, "应用");
    const auto said = messages.Take();
    ASSERT_EQ(said.size(), 1u);
    const QString text = said.front().text;
    EXPECT_TRUE(text.contains(QString::fromStdString(File().string()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("设置未保存"))) << text.toStdString();
    EXPECT_EQ(Widget<QLineEdit>(options, kDecimalPlacesBox)->text(), "3");
    EXPECT_EQ(state().settings.DecimalPlaces, 6);

    Allow(c.refusal);
    Click(options, "应用");
    EXPECT_TRUE(messages.Take().empty());
    EXPECT_EQ(state().settings.DecimalPlaces, 3);
    Click(options, "取消");
  });
  EXPECT_EQ(SettingsFile(File()).Read(kGeneralSection, kDecimalPlacesKey), "3");
  // Nothing was put beside the device the link pointed at.
  EXPECT_FALSE(std::filesystem::exists("/dev/full.lock"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, OptionsSaveTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, OneApplyIsOneSaveAndReadsComeFromMemory) {
  // State: the main window started.  Action: open the dialog, change a value, Apply.
  // Expected: the dialog's every key saved in one replace of the file; opening the dialog and
  // reading every setting for it read the file at most once.
  Start(kConfig);
  // As a file written long before the start: the times of one written this instant may not yet
  // tell a later change, and such a file is read again until they can.
  QTest::qWait(60);
  Stored(kGeneralSection, kDecimalPlacesKey);
  const SettingsFileCounts before = CurrentSettingsFileCounts();
  WithOptions([&](Window* options) {
    const SettingsFileCounts opened = CurrentSettingsFileCounts();
    EXPECT_LE(opened.reads - before.reads, 1);
    TypeInto(options, kDecimalPlacesBox, "3");
    Click(options, "应用");
    const SettingsFileCounts applied = CurrentSettingsFileCounts();
    EXPECT_EQ(applied.replaces - opened.replaces, 1);
    Click(options, "取消");
  });
  EXPECT_EQ(Stored(kGeneralSection, kDecimalPlacesKey), "3");
  EXPECT_EQ(Stored(kButtonNamesSection, "unit1"), "长度");
}

}  // namespace
}  // namespace velmora
