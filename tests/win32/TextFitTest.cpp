// Every text of every language file in the repository, measured with the
// prefix's fonts in the control that shows it, at 96 and 144 dots per inch:
// a label's wrapped lines must fit the room its page leaves it, a caption
// must fit its button, check box or frame on one line. One table says which
// control shows which key; every text that does not fit is listed.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/FormLayout.h"
#include "model/ControlIds.h"
#include "platform/win32/Win32Windows.h"

namespace {

using namespace qzt;

// A text shown by a control: the keys of a section, several joined with an
// empty line between them (the finish page's text and its closing hint).
// A label's room reaches down to the top of `below` where the page shows
// that control under it, else to its own bottom.
struct Shown {
  int control;
  const char* section;
  std::vector<int> keys;
  int below = 0;
};

const Shown kShown[] = {
    {qz::kIdLabel1, "Language", {0}},
    {qz::kIdLabel2, "Language", {1}, qz::kIdComboLng},
    {qz::kIdBtnBack, "Buttons", {0}},
    {qz::kIdBtnNext, "Buttons", {1}},
    {qz::kIdBtnCancel, "Buttons", {2}},
    {qz::kIdBtnNext, "Buttons", {3}},
    {qz::kIdButton4, "Buttons", {7}},
    {qz::kIdBtnNext, "Buttons", {8}},
    {qz::kIdBtnNext, "Buttons", {11}},
    {qz::kIdLabel1, "Welcome", {0}},
    {qz::kIdLabel2, "Welcome", {1}},
    {qz::kIdText1, "LicenseAgreement", {0}},
    {qz::kIdText2, "LicenseAgreement", {1}},
    {qz::kIdLabel4, "LicenseAgreement", {2}},
    {qz::kIdLabel11, "LicenseAgreement", {3}},
    {qz::kIdCheckBox1, "LicenseAgreement", {4}},
    {qz::kIdText1, "Readme", {0}},
    {qz::kIdText2, "Readme", {1}},
    {qz::kIdLabel18, "Readme", {2}},
    {qz::kIdText1, "UserInformation", {0}},
    {qz::kIdText2, "UserInformation", {1}},
    {qz::kIdLabel5, "UserInformation", {2}},
    {qz::kIdLUser, "UserInformation", {3}},
    {qz::kIdLCompany, "UserInformation", {4}},
    {qz::kIdText1, "DestinationFolder", {0}},
    {qz::kIdText2, "DestinationFolder", {1}},
    {qz::kIdLabel10, "DestinationFolder", {2}},
    {qz::kIdLabel6, "DestinationFolder", {3}},
    {qz::kIdGroupBox1, "DestinationFolder", {4}},
    {qz::kIdLSpaceRequired, "DestinationFolder", {5}},
    {qz::kIdLSpaceFree, "DestinationFolder", {6}},
    {qz::kIdText1, "ShortcutsFolder", {0}},
    {qz::kIdText2, "ShortcutsFolder", {1}},
    {qz::kIdLabel3, "ShortcutsFolder", {2}},
    {qz::kIdCheckBox2, "ShortcutsFolder", {3}},
    {qz::kIdCheckBox3, "ShortcutsFolder", {4}},
    {qz::kIdCheckBox4, "ShortcutsFolder", {5}},
    {qz::kIdCheckBox5, "ShortcutsFolder", {6}},
    {qz::kIdText1, "ReadyToInstall", {0}},
    {qz::kIdText2, "ReadyToInstall", {1}},
    {qz::kIdLabel7, "ReadyToInstall", {2}},
    {qz::kIdText1, "Install", {0}},
    {qz::kIdText2, "Install", {1}},
    {qz::kIdLabel8, "Install", {2}},
    {qz::kIdLabel8, "Install", {3}},
    {qz::kIdLabel8, "Install", {4}},
    {qz::kIdLabel8, "Install", {5}},
    {qz::kIdLabel8, "Install", {6}},
    {qz::kIdLabel8, "Install", {7}},
    {qz::kIdLabel8, "Install", {8}},
    {qz::kIdLabel8, "Install", {9}},
    {qz::kIdLabel8, "Install", {10}},
    {qz::kIdLabel1, "SetupComplete", {0}},
    {qz::kIdLabel2, "SetupComplete", {1, 2}, qz::kIdCheckLaunchFile},
    {qz::kIdLabel2, "SetupComplete", {1, 3}, qz::kIdCheckLaunchFile},
    {qz::kIdCheckLaunchFile, "SetupComplete", {4}},
    {qz::kIdCheckViewReadme, "SetupComplete", {5}},
    {qz::kIdLabel2, "SetupComplete", {6}, qz::kIdRadioGroup1},
    {qz::kIdRadioGroup1, "SetupComplete", {7}},
    {qz::kIdRadioGroup1Item0, "SetupComplete", {8}},
    {qz::kIdRadioGroup1Item1, "SetupComplete", {9}},
};

// Stand-ins for what a text is expanded or formatted with, where the
// language file's project does not say.
constexpr const char* kAppName = "Example Application";
constexpr const char* kAppVersion = "1.0.0";
constexpr const char* kSizeText = "1023.99 MB";  // the widest size text of the required and free space
constexpr const char* kExtension = ".abcd";

std::string Profile(const std::string& path, const char* section, const std::string& key) {
  char value[2048] = {};
  GetPrivateProfileStringA(section, key.c_str(), "", value, sizeof value, path.c_str());
  return value;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A language file with the application of its project, when a setup.ini
// lies beside it.
struct LanguageFile {
  std::string path;
  std::string appName = kAppName;
  std::string appVersion = kAppVersion;
};

std::vector<LanguageFile> RepositoryLanguageFiles() {
  std::vector<LanguageFile> files;
  for (const char* folder : {"assets", "examples", "tests"}) {
    const std::string root = std::string(QZ_SOURCE_DIR_WINDOWS) + "\\" + folder;
    for (const std::string& entry : ListTree(root)) {
      if (entry.size() < 4 || Lower(entry.substr(entry.size() - 4)) != ".lng") continue;
      LanguageFile file{root + "\\" + entry};
      const std::string setup = file.path.substr(0, file.path.find_last_of('\\')) + "\\setup.ini";
      if (FileExists(setup)) {
        if (std::string name = Profile(setup, "Setup", "AppName"); !name.empty()) file.appName = name;
        file.appVersion = Profile(setup, "Setup", "AppVersion");
      }
      files.push_back(file);
    }
  }
  return files;
}

// "1" or "1+3": the keys of a row.
std::string Keys(const Shown& shown) {
  std::string keys;
  for (int key : shown.keys) keys += (keys.empty() ? "" : "+") + std::to_string(key);
  return keys;
}

// The text as the page shows it: variables, argument and line breaks.
std::string PageText(const LanguageFile& file, const Shown& shown) {
  std::string text;
  for (int key : shown.keys) {
    if (!text.empty()) text += "<#><#>";
    text += Profile(file.path, shown.section, std::to_string(key));
  }
  ReplaceAll(text, "%s", std::strcmp(shown.section, "ShortcutsFolder") == 0 ? kExtension : kSizeText);
  ReplaceAll(text, "<AppName>", file.appName);
  ReplaceAll(text, "<AppVersion>", file.appVersion);
  ReplaceAll(text, "<#>", "\r\n");
  if (shown.control == qz::kIdLUser || shown.control == qz::kIdLCompany) text += "*";  // a required field
  return text;
}

// Where a control lies in the window at a number of dots per inch, with its
// kind and font; the radio items lie in their group as the back-end puts
// them.
struct Place {
  qz::ControlDesign design;
  RECT area;
};

Place PlaceOf(const std::vector<qz::ControlLayout>& layout, int id, int dpi) {
  const auto find = [&](int wanted) {
    return *std::find_if(layout.begin(), layout.end(), [&](const auto& l) { return l.design.id == wanted; });
  };
  const bool radio = id == qz::kIdRadioGroup1Item0 || id == qz::kIdRadioGroup1Item1;
  qz::ControlLayout control = find(radio ? qz::kIdRadioGroup1 : id);
  RECT area = {control.design.bounds.left, control.design.bounds.top,
               control.design.bounds.left + control.design.bounds.width,
               control.design.bounds.top + control.design.bounds.height};
  if (radio) {
    const qz::Bounds item = qz::RadioItemBounds(area.right - area.left, id - qz::kIdRadioGroup1Item0, dpi);
    area = {area.left + item.left, area.top + item.top, area.left + item.left + item.width,
            area.top + item.top + item.height};
    control.design.kind = qz::ControlKind::CheckBox;  // drawn alike
  }
  for (int parent = control.parentId; parent; parent = find(parent).parentId)
    OffsetRect(&area, find(parent).design.bounds.left, find(parent).design.bounds.top);
  return {control.design, area};
}

// Why a text does not fit its control; empty when it fits.
std::string Misfit(HDC dc, const Place& place, const RECT& room, const std::string& text, int dpi) {
  const int width = place.area.right - place.area.left;
  RECT needed = {0, 0, width, 0};
  switch (place.design.kind) {
    case qz::ControlKind::Label: {
      // As a static control draws its text: words wrapped, "&" as it stands.
      DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
      const int height = room.bottom - room.top;
      if (needed.right > width) return "a word is " + std::to_string(needed.right) + " px wide in " + std::to_string(width);
      if (needed.bottom > height)
        return std::to_string(needed.bottom) + " px of lines in " + std::to_string(height);
      return {};
    }
    default: {
      // One line; the button's edges, the check box's box and the frame's
      // corner take their part of the width.
      DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
      const int taken = qz::ScaleToDpi(place.design.kind == qz::ControlKind::Button ? 12 : 20, dpi);
      if (needed.right + taken > width)
        return std::to_string(needed.right) + " px of text and " + std::to_string(taken) + " px of edges in " +
               std::to_string(width);
      if (needed.bottom > place.area.bottom - place.area.top) return "the line is taller than the control";
      return {};
    }
  }
}

class Win32TextFitTest : public ::testing::Test {};

// The fonts grow with the dots per inch, the title with them: 8 points
// (11 pixels at 96) and the 13-pixel title, bold.
TEST_F(Win32TextFitTest, TheFormsFontsGrowWithTheDotsPerInch) {
  struct Size {
    int dpi, normal, title;
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Size& size : {Size{96, 11, 13}, Size{120, 13, 16}, Size{144, 16, 20}}) {
    for (const auto style : {qz::FontStyle::Normal, qz::FontStyle::Bold, qz::FontStyle::Title}) {
      SCOPED_TRACE(std::to_string(size.dpi) + " dpi, style " + std::to_string(static_cast<int>(style)));
      const auto font = static_cast<HFONT>(qz::CreateFormFont(style, size.dpi));
      const HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICA metrics;
      GetTextMetricsA(dc, &metrics);
      char face[32] = {};
      GetTextFaceA(dc, sizeof face, face);
      SelectObject(dc, old);
      DeleteObject(font);
      EXPECT_STREQ(face, "Tahoma");
      EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading,
                style == qz::FontStyle::Title ? size.title : size.normal);
      EXPECT_EQ(metrics.tmWeight, style == qz::FontStyle::Normal ? FW_NORMAL : FW_BOLD);
    }
  }
  DeleteDC(dc);
}

TEST_F(Win32TextFitTest, EveryLanguageTextFitsTheControlThatShowsIt) {
  const std::vector<LanguageFile> files = RepositoryLanguageFiles();
  ASSERT_GE(files.size(), 3u) << "the repository's language files were not found below " << QZ_SOURCE_DIR_WINDOWS;
  HDC dc = CreateCompatibleDC(nullptr);
  std::string misfits;
  int measured = 0;
  for (const int dpi : {96, 144}) {
    const std::vector<qz::ControlLayout> layout = qz::ScaledFormLayout(dpi);
    HFONT fonts[3];
    for (const auto style : {qz::FontStyle::Normal, qz::FontStyle::Bold, qz::FontStyle::Title})
      fonts[static_cast<int>(style)] = static_cast<HFONT>(qz::CreateFormFont(style, dpi));
    for (const Shown& shown : kShown) {
      const Place place = PlaceOf(layout, shown.control, dpi);
      RECT room = place.area;
      if (shown.below) room.bottom = PlaceOf(layout, shown.below, dpi).area.top;
      const HGDIOBJ old = SelectObject(dc, fonts[static_cast<int>(place.design.font)]);
      for (const LanguageFile& file : files) {
        const std::string text = PageText(file, shown);
        if (text.empty()) continue;
        ++measured;
        const std::string why = Misfit(dc, place, room, text, dpi);
        if (!why.empty())
          misfits += "\n  " + std::to_string(dpi) + " dpi  " + place.design.name + "  [" + shown.section + "] " +
                     Keys(shown) + "  " + file.path + ": " + why;
      }
      SelectObject(dc, old);
    }
    for (HFONT font : fonts) DeleteObject(font);
  }
  DeleteDC(dc);
  EXPECT_GT(measured, 300);
  EXPECT_EQ(misfits, "") << "texts that do not fit their control:" << misfits;
}

}  // namespace
