/*
 * Builds the main window's design once: fixed controls with their event bindings from tables, one
 * hidden template row pair per category page plus empty-page hints, two columns of category
 * buttons, the finder panel, and the menus. MainWindowDesign caches the result in a function-local
 * static, so every caller shares one design. Controls and menus bind events by handler name, and
 * the window's code looks up those handlers. The finder panel is added after the page control and
 * template rows so that it comes after every control it must cover.
 */
#include "ui/main_window_design.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "ui/design_looks.h"
#include "ui/find_panel_design.h"
#include "units/category.h"
#include "velmora/version.h"

#ifndef VELMORA_HOMEPAGE_URL
// When not defined at build time, the homepage link box gets empty text.
#define VELMORA_HOMEPAGE_URL ""
#endif

namespace velmora {
namespace {

// Used as the window's title; the title label on the window builds its own text from kVersion in
// AddFixedControls.
constexpr const char* kMainWindowTitle = "Velmora v3.2 Final";

// The pop-up menus' highlight: white text on a clear blue.
Look MenuSkinLook() {
  Look look;
  look.has_background = true;
  look.background = 0xC86E3A;
  look.text_colour = kWhite;
  look.font.family = "Tahoma";
  return look;
}

std::string MenuIcon(const char* name) {
  // For example, "exit" gives ":/pictures/menu-exit.png".
  return std::string(":/pictures/menu-") + name + ".png";
}

Look PageControlLook() {
  Look look;
  look.has_background = true;
  look.background = kLightGrey;
  // One page per category, named "1" to kCategoryCount; the template rows pick a page by
  // zero-based index.
  for (int page = 1; page <= kCategoryCount; ++page) look.pages.push_back(std::to_string(page));
  return look;
}

// Attaches a handler name to an event of the fixed control whose name matches; the same control
// may appear in several entries.
struct FixedBinding {
  const char* control;
  Event event;
  const char* handler;
};

// Design captions of the category buttons; the settings file renames them at start-up.
constexpr const char* kCategoryCaptions[kCategoryCount] = {
    "长度",     "面积",     "体积",       "温度",   "质量",   "力",     "压强",     "功",
    "能",       "密度",     "计算机容量", "加速度", "速度",   "时间",   "运动粘度", "动力粘度",
    "体积流量", "质量流量", "发光强度",   "亮度",   "自定义", "自定义", "自定义",   "自定义",
    "自定义",   "自定义",   "自定义",     "自定义", "自定义", "自定义", "自定义",   "自定义"};

// What the picture buttons do, for assistive tools: their captions are only glyphs.
constexpr std::pair<const char*, const char*> kPictureButtonNames[] = {
    {kMinimiseButton, "最小化"},
    {kCloseButton, "关闭"},
};

void AddFixedControls(WindowDesign& design) {
  const std::string title = "维尔莫拉 v" + std::string(kVersion) + " 最终版";
  // clang-format off
  const ControlRow controls[] = {
  //  kind                    name                 parent left  top  width height text                     look                           cursor           handler
    {Kind::TransparentLabel, kTitleLabel,          "",     16,  -1,  600,  24, title,                   TextLook(kWhite, 16),          Cursor::Default, nullptr},
    {Kind::SuperButton,      kSettingsButton,      "",     29,  24,   48,  24, "设置",                  TextLook(kBlack, 12),          Cursor::Default, nullptr},
    {Kind::SuperButton,      kHelpButton,          "",     77,  24,   48,  24, "帮助",                  TextLook(kBlack, 12),          Cursor::Default, nullptr},
    {Kind::TransparentLabel, kMessageLabel,        "",    224,  24,  536,  24, "点击此处下载更多软件",  TextLook(kWhite, 12),          Cursor::Hand,    nullptr},
    {Kind::PageControl,      kPageControlName,     "",     24,  56,  760, 384, "",                      PageControlLook(),             Cursor::Default, nullptr},
    {Kind::ImageButton,      kMinimiseButton,      "",    863,   0,   27,  18, "-",                     PictureButtonLook("minimize"), Cursor::Default, nullptr},
    {Kind::ImageButton,      kCloseButton,         "",    890,   0,   44,  18, "×",                     PictureButtonLook("close"),    Cursor::Default, nullptr},
    {Kind::TransparentLabel, kOwnershipLabel,      "",     32, 448,  168,  24, "© 2008-2026 维尔莫拉",  TextLook(kWhite, 16),          Cursor::Hand,    nullptr},
    {Kind::TransparentLabel, kAdvertLabel,         "",    361, 448,  575,  21, "热门小游戏！",          TextLook(kWhite, 12),          Cursor::Hand,    nullptr},
    {Kind::Timer,            kDragTimer,           "",      0,   0,    0,   0, "",                      Look{},                        Cursor::Default, nullptr},
    {Kind::Timer,            kAdvertTimer,         "",      0,   0,    0,   0, "",                      Look{},                        Cursor::Default, nullptr},
    {Kind::Timer,            kMessageTimer,        "",      0,   0,    0,   0, "",                      Look{},                        Cursor::Default, nullptr},
    {Kind::HyperlinkBox,     kHomepageLinkBox,     "",      0,   0,    0,   0, VELMORA_HOMEPAGE_URL,    Look{},                        Cursor::Default, nullptr},
    {Kind::MenuSkin,         "超级菜单",           "",      0,   0,    0,   0, "",                      MenuSkinLook(),                Cursor::Default, nullptr},
  };
  const FixedBinding bindings[] = {
  //  control                 event                   handler
    {kSettingsButton,         Event::Clicked,         kShowGeneralMenu},
    {kHelpButton,             Event::Clicked,         kShowHelpMenu},
    {kMessageLabel,           Event::LeftButtonDown,  kOpenHomepage},
    {kOwnershipLabel,         Event::LeftButtonDown,  kOpenHomepage},
    {kAdvertLabel,            Event::LeftButtonDown,  kOpenGamesPage},
    {kCloseButton,            Event::Clicked,         kDestroyMainWindow},
    {kMinimiseButton,         Event::Clicked,         kMinimiseToTray},
    {kTitleLabel,             Event::LeftButtonDown,  kBeginDrag},
    {kTitleLabel,             Event::LeftButtonUp,    kEndDrag},
    {kPageControlName,        Event::LeftButtonDown,  kBeginDrag},
    {kPageControlName,        Event::LeftButtonUp,    kEndDrag},
    {kDragTimer,              Event::Tick,            kFollowMouse},
    {kMessageTimer,           Event::Tick,            kShowNextMessage},
    {kAdvertTimer,            Event::Tick,            kShowNextAdvert},
  };
  // clang-format on
  for (const ControlRow& row : controls) {
    ControlDesign control = MakeControl(row);
    // Timers, the hyperlink box and the menu skin have nothing to show, so they are designed
    // hidden.
    const bool invisible =
        row.kind == Kind::Timer || row.kind == Kind::HyperlinkBox || row.kind == Kind::MenuSkin;
    control.visible = !invisible;
    // Every binding naming this control is appended in table order. The title label and the page
    // control each get both the button-down and button-up drag handlers.
    for (const FixedBinding& binding : bindings) {
      if (control.name == std::string_view(binding.control))
        control.events.push_back({binding.event, binding.handler});
    }
    // Only the two picture buttons get an accessible name; other controls keep none.
    for (const auto& [name, spoken] : kPictureButtonNames) {
      if (control.name == name) control.accessible_name = spoken;
    }
    design.controls.push_back(std::move(control));
  }
}

// Dark enough to read on the page, lighter than the unit names.
constexpr Colour kHintGrey = 0x606060;

// Each page holds an invisible template pair that unit rows are copied from; the copies share
// its look and event bindings. The template edit box carries the page's PageBase as its tag and
// its bindings' argument, a number no unit row uses; each copy carries its own row number in
// both. The rows convert on the user's edits alone, not on the program's writes of results.
void AddTemplateRows(WindowDesign& design) {
  for (int page = 1; page <= kCategoryCount; ++page) {
    ControlDesign edit;
    edit.kind = Kind::EditBox;
    edit.name = TemplateEditName(page);
    edit.parent = kPageControlName;
    edit.page = page - 1;
    edit.left = 16;
    edit.top = 20;
    edit.width = kTemplateEditWidth;
    edit.height = kTemplateRowHeight;
    edit.visible = false;
    edit.made_on_first_use = true;
    // PageBase(page) as tag marks the template itself. OnRowEdited-style handlers receive it as
    // the argument until a copy replaces it with its row number.
    edit.tag = std::to_string(PageBase(page));
    edit.look.text_colour = kBlue;
    edit.look.has_background = true;
    edit.look.background = kLightGrey;
    edit.look.align = Align::Centre;
    edit.look.input = Input::DecimalNumber;
    edit.look.context_menu = kRowMenu;
    // Each unit row is named by its unit: the copy of the label beside it.
    edit.label = TemplateLabelName(page);
    // The temperature page gets its own edit handler; every other page converts through
    // kOnRowEdited.
    edit.events = {
        {Event::UserEdited, page == kTemperaturePage ? kOnTemperatureEdited : kOnRowEdited,
         PageBase(page)},
        {Event::GotFocus, kOnRowGotFocus, PageBase(page)},
        {Event::LostFocus, kOnRowLostFocus, PageBase(page)},
    };
    design.controls.push_back(std::move(edit));

    ControlDesign label;
    label.kind = Kind::TransparentLabel;
    label.name = TemplateLabelName(page);
    label.parent = kPageControlName;
    label.page = page - 1;
    label.left = 140;
    label.top = 20;
    label.width = TemplateLabelWidth(page);
    label.height = kTemplateRowHeight;
    label.visible = false;
    label.made_on_first_use = true;
    label.look.text_colour = kBlack;
    design.controls.push_back(std::move(label));

    // A page without units says where they come from; the temperature page's come with the
    // program and the unit manager does not edit them.
    if (page == kTemperaturePage) continue;
    ControlDesign hint;
    hint.kind = Kind::TransparentLabel;
    hint.name = EmptyPageHintName(page);
    hint.parent = kPageControlName;
    hint.page = page - 1;
    hint.left = 16;
    hint.top = 20;
    hint.width = 600;
    hint.height = 20;
    hint.text = kEmptyPageHint;
    hint.visible = false;
    hint.made_on_first_use = true;
    hint.look = TextLook(kHintGrey);
    design.controls.push_back(std::move(hint));
  }
}

// Two columns of 16 buttons beside the page control; the tags run row by row, left first.
void AddCategoryButtons(WindowDesign& design) {
  for (int page = 1; page <= kCategoryCount; ++page) {
    const bool left_column = page <= 16;
    // Example: page 16 is the left column's position 15, and page 17 is position 0 of the right
    // column.
    const int position = left_column ? page - 1 : page - 17;
    ControlDesign button;
    button.kind = Kind::SuperButton;
    button.name = CategoryButtonName(page);
    button.left = left_column ? 784 : 856;
    button.top = 56 + 24 * position;
    button.width = 72;
    button.height = 24;
    button.text = kCategoryCaptions[page - 1];
    // Tags interleave row by row: page 1 is 5000, page 17 is 5001, page 2 is 5002 and page 18 is
    // 5003.
    button.tag = std::to_string((left_column ? 5000 : 5001) + 2 * position);
    char face[48];
    // The number is zero-padded to two digits, so page 3 gives category-face-03.jpg; 48 bytes hold
    // the longest path.
    std::snprintf(face, sizeof face, ":/pictures/category-face-%02d.jpg", page);
    button.look.picture = face;
    button.look.has_background = true;
    button.look.background = kLightGrey;
    // The button of the category on show is drawn chosen.
    button.checkable = true;
    // The page number travels as the event argument, which LoadCategoryPage uses to pick the page.
    button.events = {{Event::Clicked, kLoadCategoryPage, page}};
    design.controls.push_back(std::move(button));
  }
}

void AddMenus(WindowDesign& design) {
  // The same exit binding serves both the general menu's and the tray menu's exit items.
  const std::vector<EventBinding> exit = {{Event::Chosen, kDestroyMainWindow}};
  const std::vector<EventBinding> open = {{Event::Chosen, kOpenMainWindow}};
  const auto opens = [](const char* handler) {
    return std::vector<EventBinding>{{Event::Chosen, handler}};
  };
  // Each item gives a name, a caption with its accelerator, bindings, an icon and optionally a
  // shortcut text. Only the finder item shows "Ctrl+F", and the main window's key handler is what
  // acts on it.
  design.menus = {
      {kGeneralMenu,
       {{"系统设置菜单", "&O.系统设置", opens(kOpenOptionsWindow), MenuIcon("settings")},
        {"单位管理器菜单", "&M.单位管理器", opens(kOpenUnitManagerWindow),
         MenuIcon("unit-manager")},
        {"即时计算器菜单", "&I.即时计算器", opens(kOpenCalculatorWindow), MenuIcon("calculator")},
        {"汇率换算菜单", "&R.汇率换算", opens(kOpenExchangeRateWindow), MenuIcon("rates")},
        {"查找菜单", "&F.查找", opens(kOpenFinder), MenuIcon("find"), "Ctrl+F"},
        {"退出菜单", "&X.退出", exit, MenuIcon("exit")}},
       true},
      {kHelpMenu, {{"关于菜单", "&A.关于", opens(kOpenAboutWindow), MenuIcon("about")}}, true},
      {kTrayMenu,
       {{"打开主界面菜单", "&O.打开主界面", open, MenuIcon("open")},
        {"托盘退出菜单", "&X.退出", exit, MenuIcon("exit")}}},
  };
}

WindowDesign BuildMainWindowDesign() {
  WindowDesign design;
  design.name = "MainWindow";
  design.title = kMainWindowTitle;
  design.width = kMainWindowWidth;
  design.height = kMainWindowHeight;
  design.background = kLightGrey;
  // Five icon sizes, from the largest to the smallest.
  for (const int size : {128, 72, 48, 32, 16}) {
    design.icon_pictures.push_back(":/pictures/icon-" + std::to_string(size) + ".png");
  }
  design.menu_font = "Tahoma";
  // Drag binds on the window as well as on the title label and page control, so pressing on bare
  // window background also moves it.
  design.events = {
      {Event::Created, kOnMainWindowCreated},
      {Event::Destroying, kOnMainWindowDestroyed},
      {Event::LeftButtonDown, kBeginDrag},
      {Event::LeftButtonUp, kEndDrag},
      {Event::Tray, kOnTrayEvent},
      {Event::KeyDown, kOnMainWindowKey},
  };
  // The fixed controls and template rows come before the finder panel, which must follow every
  // control it covers.
  AddFixedControls(design);
  AddTemplateRows(design);
  AddCategoryButtons(design);
  AddFindPanel(design);
  AddMenus(design);
  AddRowMenu(design);
  return design;
}

}  // namespace

// Page 5 gives the hint prefix followed by 5, matching the hint names that AddTemplateRows gives
// each page.
std::string EmptyPageHintName(int page) {
  return "空页提示" + std::to_string(page);
}

const WindowDesign& MainWindowDesign() {
  // Built on the first call, with initialization guarded by the language. The returned reference
  // stays valid for the rest of the program.
  static const WindowDesign design = BuildMainWindowDesign();
  return design;
}

}  // namespace velmora
