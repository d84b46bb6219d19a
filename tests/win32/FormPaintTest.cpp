// How the real back-end paints the wizard's controls where they lie on the
// page pictures, read back from the windows' pixels: a transparent label
// shows the picture beneath it around its text and takes its old text away
// when the text changes; the restart group lies on white; a memo shows its
// scroll bar only while its text is longer than it; the window shows the
// program's icon. Needs a display (the display pass of test-win32).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/win32/Win32Windows.h"

namespace {

using namespace qzt;

enum Id { kPanel = 1, kLabel, kPicture, kGroup, kMemo };

constexpr COLORREF kLeftColour = RGB(200, 40, 40), kRightColour = RGB(40, 40, 200);
constexpr int kPictureWidth = 300, kPictureHeight = 200, kSplit = 100;

// A 24-bit picture, red left of x = 100 and blue from there on.
std::string TwoColourBitmap() {
  const int row = kPictureWidth * 3;  // a multiple of 4: no padding
  std::string pixels;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const COLORREF c = x < kSplit ? kLeftColour : kRightColour;
      pixels += {static_cast<char>(GetBValue(c)), static_cast<char>(GetGValue(c)), static_cast<char>(GetRValue(c))};
    }
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + row * kPictureHeight;
  info.biSize = sizeof info;
  info.biWidth = kPictureWidth;
  info.biHeight = kPictureHeight;
  info.biPlanes = 1;
  info.biBitCount = 24;
  return std::string(reinterpret_cast<const char*>(&file), sizeof file) +
         std::string(reinterpret_cast<const char*>(&info), sizeof info) + pixels;
}

// The colours of a window's client area, row by row, as it shows them.
struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> colours;
  COLORREF At(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

Pixels Read(HWND window) {
  Pixels p;
  RECT client;
  GetClientRect(window, &client);
  p.width = client.right;
  p.height = client.bottom;
  HDC dc = GetDC(window);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.colours.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return p;
}

// Lets the windows paint what is waiting.
void Settle() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(50);
  }
}

// A panel with a label lying on a picture and a restart group on white, and
// a memo; once shown, the test's steps run and the form closes.
class PaintForm : public qz::IFormEvents {
 public:
  PaintForm(qz::Win32WindowSystem& windows, std::string picture, std::function<void(PaintForm&)> steps)
      : windows_(windows), picture_(std::move(picture)), steps_(std::move(steps)) {}

  void CreateControls(qz::IControlFactory& factory) override {
    using qz::Background;
    using qz::ControlKind;
    const qz::ControlDesign panel{ControlKind::Panel, kPanel, "Panel", {0, 0, 320, 200}};
    controls_.push_back(factory.Create(panel, nullptr));
    qz::Control* on = controls_.back().get();
    // The picture is made after the texts: it lies beneath them.
    const qz::ControlDesign designs[] = {
        {ControlKind::Label, kLabel, "Label", {20, 20, 200, 40}, "", true, Background::Transparent},
        {ControlKind::Picture, kPicture, "Picture", {0, 0, kPictureWidth, kPictureHeight}},
        {ControlKind::RadioGroup, kGroup, "Group", {20, 100, 200, 73}, "Restart", true, Background::White},
    };
    for (const qz::ControlDesign& design : designs) controls_.push_back(factory.Create(design, on));
    controls_.push_back(factory.Create({ControlKind::Memo, kMemo, "Memo", {330, 10, 150, 100}}, nullptr));
    Control(kGroup).AddItem("Now");
    Control(kGroup).AddItem("Later");
    EXPECT_TRUE(Control(kPicture).LoadPicture(picture_));
  }
  void FormCreate() override {}
  void FormActivate() override {
    if (ran_) return;
    ran_ = true;
    Settle();
    steps_(*this);
    windows_.CloseForm();
  }
  bool FormCloseQuery() override { return true; }
  void FormClose() override {}
  void Clicked(int) override {}
  void Changed(int) override {}

  qz::Control& Control(int id) { return *controls_[static_cast<std::size_t>(id - 1)]; }
  HWND Form() { return static_cast<HWND>(windows_.FormHandle()); }
  HWND Window(int id) { return GetDlgItem(Parent(id), id); }

 private:
  HWND Parent(int id) {
    HWND form = static_cast<HWND>(windows_.FormHandle());
    return id == kPanel || id == kMemo ? form : GetDlgItem(form, kPanel);
  }
  qz::Win32WindowSystem& windows_;
  std::string picture_;
  std::function<void(PaintForm&)> steps_;
  std::vector<std::unique_ptr<qz::Control>> controls_;
  bool ran_ = false;
};

class Win32FormPaintDisplayTest : public SandboxTest {
 protected:
  void Run(const std::function<void(PaintForm&)>& steps) {
    ASSERT_TRUE(Config().display) << "needs a display";
    const std::string picture = Path("picture.bmp");
    WriteBytes(picture, TwoColourBitmap());
    qz::Win32WindowSystem windows;
    PaintForm form(windows, picture, steps);
    windows.RunForm(form, {"QZPaintTestForm", "Paint test", 490, 210});
  }
};

// The picture's colour at a point of the label (the label lies at 20, 20).
COLORREF PictureAt(int x) { return x + 20 < kSplit ? kLeftColour : kRightColour; }

TEST_F(Win32FormPaintDisplayTest, ALabelOnAPictureShowsThePictureAroundItsTextAndLosesItsOldText) {
  Run([](PaintForm& form) {
    HWND label = form.Window(kLabel);
    ASSERT_TRUE(label);
    form.Control(kLabel).SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\r\nWWWWWWWWWWWWWWWWWWWWW");
    Settle();
    const Pixels written = Read(label);
    int text = 0, picture = 0, other = 0;
    for (int y = 0; y < written.height; ++y)
      for (int x = 0; x < written.width; ++x) {
        const COLORREF c = written.At(x, y);
        if (c == RGB(0, 0, 0)) ++text;
        else if (c == PictureAt(x)) ++picture;
        else ++other;  // the edges of the letters, smoothed into the picture
      }
    EXPECT_GT(text, 100) << "no text drawn";
    EXPECT_GT(picture, written.width * written.height / 3) << "the picture does not show around the text";
    EXPECT_EQ(written.At(written.width - 1, written.height - 1), PictureAt(written.width - 1)) << "not transparent";

    form.Control(kLabel).SetText("");
    Settle();
    const Pixels cleared = Read(label);
    int left = 0;
    for (int y = 0; y < cleared.height; ++y)
      for (int x = 0; x < cleared.width; ++x)
        if (cleared.At(x, y) != PictureAt(x)) ++left;
    EXPECT_EQ(left, 0) << "pixels of the old text stayed";
  });
}

TEST_F(Win32FormPaintDisplayTest, TheRestartGroupLiesOnWhite) {
  Run([](PaintForm& form) {
    HWND group = form.Window(kGroup);
    ASSERT_TRUE(group);
    const Pixels pixels = Read(group);
    // Inside the frame, right of the items' short texts and below them.
    for (const POINT p : {POINT{pixels.width - 20, 30}, POINT{pixels.width - 20, 50}, POINT{100, pixels.height - 8},
                          POINT{pixels.width / 2, pixels.height / 2}})
      EXPECT_EQ(pixels.At(p.x, p.y), RGB(255, 255, 255)) << "at " << p.x << ", " << p.y;
  });
}

TEST_F(Win32FormPaintDisplayTest, AMemoShowsItsScrollBarOnlyWhileItsTextIsLongerThanIt) {
  Run([](PaintForm& form) {
    HWND memo = form.Window(kMemo);
    ASSERT_TRUE(memo);
    const auto scrollBar = [&] { return (GetWindowLongA(memo, GWL_STYLE) & WS_VSCROLL) != 0; };
    form.Control(kMemo).SetText("Destination folder:\r\n\tC:\\Program Files\\Example");
    EXPECT_FALSE(scrollBar()) << "two lines";
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
    form.Control(kMemo).SetText(lines);
    EXPECT_TRUE(scrollBar()) << "thirty lines";
    form.Control(kMemo).SetText("one line");
    EXPECT_FALSE(scrollBar()) << "one line again";
  });
}

// This program carries the setup program's icon (ProgramIcon.rc).
TEST_F(Win32FormPaintDisplayTest, TheWindowShowsTheProgramsIconInItsCaptionAndOnTheTaskBar) {
  Run([](PaintForm& form) {
    for (const bool large : {false, true}) {
      SCOPED_TRACE(large ? "large" : "small");
      const auto icon = reinterpret_cast<HICON>(SendMessageA(form.Form(), WM_GETICON, large ? ICON_BIG : ICON_SMALL, 0));
      ASSERT_TRUE(icon);
      ICONINFO info = {};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP colour = {};
      GetObjectA(info.hbmColor, sizeof colour, &colour);
      EXPECT_EQ(colour.bmWidth, GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON));
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    }
  });
}

}  // namespace
