#include "platform/win32/Win32Windows.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32ShellLibraries.h"
#include "platform/win32/WinApi.h"
#include <richedit.h>

namespace qz {

struct Win32WindowSystem::State {
  IFormEvents* form = nullptr;
  HWND window = nullptr;
  HFONT fonts[3] = {};  // by FontStyle
  std::string applicationTitle;
  // The controls that are not drawn on the face colour, with what they are
  // drawn on.
  std::vector<std::pair<HWND, Background>> backgrounds;
  // Every control's window with its identifier, for the messages that
  // arrive at a window inside a control (a combo box's edit, a radio item).
  std::vector<std::pair<HWND, int>> controls;
  IIdleHandler* idle = nullptr;
  int dpi = kDesignDpi;
  bool richEdit = false;  // the rich-edit library is loaded
  HWND savedFocus = nullptr;  // the control that had the focus when the window was left
};

namespace {

constexpr const char* kPanelClass = "QZPanel";
constexpr const char* kPictureClass = "QZPicture";
constexpr const char* kHookProperty = "QZHook";

// Panels hand their children's notifications on to the window, so that a
// button on a panel reaches the form like one on the window itself. A
// panel is filled with what the form draws its controls on: the face
// colour, or white on a page picture.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      const auto brush =
          reinterpret_cast<HBRUSH>(SendMessageA(GetParent(window), WM_CTLCOLORSTATIC, wParam, reinterpret_cast<LPARAM>(window)));
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageA(GetParent(window), message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// A picture keeps its bitmap at its own size, stretched smoothly once when
// it is given; without one it is white.
void PaintPicture(HWND picture, HDC dc) {
  RECT client;
  GetClientRect(picture, &client);
  const auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(picture, 0));
  if (!bitmap) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      PaintPicture(window, BeginPaint(window, &paint));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      if (auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(window, 0))) DeleteObject(bitmap);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The bitmap at a size: itself when it has that size, else a smoothly
// stretched copy that replaces it.
HBITMAP FitBitmap(HBITMAP bitmap, int width, int height) {
  BITMAP info;
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || (info.bmWidth == width && info.bmHeight == height))
    return bitmap;
  HDC screen = GetDC(nullptr);
  HBITMAP fitted = CreateCompatibleBitmap(screen, width, height);
  HDC source = CreateCompatibleDC(screen), target = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ oldSource = SelectObject(source, bitmap), oldTarget = SelectObject(target, fitted);
  SetStretchBltMode(target, HALFTONE);
  SetBrushOrgEx(target, 0, 0, nullptr);
  StretchBlt(target, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  DeleteObject(bitmap);
  return fitted;
}

// Gives a picture its bitmap, fitted to its size, and shows it with the
// texts that lie on it.
void SetPicture(HWND picture, HANDLE bitmap) {
  RECT area;
  GetClientRect(picture, &area);
  const auto fitted = FitBitmap(static_cast<HBITMAP>(bitmap), area.right, area.bottom);
  if (auto old = reinterpret_cast<HBITMAP>(SetWindowLongPtrA(picture, 0, reinterpret_cast<LONG_PTR>(fitted))))
    DeleteObject(old);
  MapWindowPoints(picture, GetParent(picture), reinterpret_cast<POINT*>(&area), 2);
  RedrawWindow(GetParent(picture), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Paints into a control's drawing the pictures beneath it among its
// siblings, the lowest first, as they show through where it has no text.
void PaintPicturesBehind(HWND control, HDC dc) {
  RECT area;
  GetWindowRect(control, &area);
  for (HWND below = GetWindow(control, GW_HWNDLAST); below && below != control; below = GetWindow(below, GW_HWNDPREV)) {
    if (GetWindowLongPtrA(below, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(PictureProc) || !IsWindowVisible(below))
      continue;
    RECT picture;
    GetWindowRect(below, &picture);
    POINT origin;
    OffsetViewportOrgEx(dc, picture.left - area.left, picture.top - area.top, &origin);
    PaintPicture(below, dc);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  }
}

// A memo shows its scroll bar only while its text is longer than it.
void ShowScrollBarAsNeeded(HWND memo) {
  ShowScrollBar(memo, SB_VERT, FALSE);
  RECT text;
  SendMessageA(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  HDC dc = GetDC(memo);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(memo, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(memo, dc);
  const auto lines = SendMessageA(memo, EM_GETLINECOUNT, 0, 0);
  if (lines * metrics.tmHeight > text.bottom - text.top) ShowScrollBar(memo, SB_VERT, TRUE);
}

// Feeds a rich-text document from memory to the rich-edit control.
struct RichTextSource {
  const std::string* text;
  std::size_t done;
};

DWORD CALLBACK ReadRichText(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<RichTextSource*>(cookie);
  const std::size_t left = source->text->size() - source->done;
  const std::size_t count = left < static_cast<std::size_t>(wanted) ? left : static_cast<std::size_t>(wanted);
  CopyMemory(buffer, source->text->data() + source->done, count);
  source->done += count;
  *given = static_cast<LONG>(count);
  return 0;
}

class Win32Control : public Control {
 public:
  // textWindow: the window that shows the control's text, when it is not
  // the control's own (a group box drawn inside its container).
  Win32Control(const ControlDesign& design, Control* parent, HWND window, HWND textWindow, HFONT font, int dpi)
      : Control(design, parent),
        window_(window),
        textWindow_(textWindow ? textWindow : window),
        font_(font),
        dpi_(dpi) {}
  ~Win32Control() override {
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  std::string Text() const override {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(textWindow_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(textWindow_, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  void SetText(const std::string& text) override {
    SetWindowTextA(textWindow_, text.c_str());
    if (Kind() == ControlKind::Memo) ShowScrollBarAsNeeded(window_);
  }
  bool Visible() const override { return (GetWindowLongA(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
  void SetVisible(bool visible) override { ShowWindow(window_, visible ? SW_SHOW : SW_HIDE); }
  bool Enabled() const override { return IsWindowEnabled(window_); }
  void SetEnabled(bool enabled) override { EnableWindow(window_, enabled); }
  bool Checked() const override { return SendMessageA(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    SendMessageA(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    if (Kind() == ControlKind::RadioGroup) {
      for (HWND item : radios_) {
        char text[512];
        items.emplace_back(text, static_cast<std::size_t>(GetWindowTextA(item, text, sizeof text)));
      }
      return items;
    }
    const bool combo = IsCombo();
    const int count = static_cast<int>(SendMessageA(window_, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      const auto length = SendMessageA(window_, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
      std::string item(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
      SendMessageA(window_, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(length < 0 ? 0 : length));
      items.push_back(std::move(item));
    }
    return items;
  }
  void ClearItems() override {
    if (Kind() == ControlKind::RadioGroup) {
      for (HWND item : radios_) DestroyWindow(item);
      radios_.clear();
      return;
    }
    SendMessageA(window_, IsCombo() ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  }
  void AddItem(const std::string& item) override {
    if (Kind() == ControlKind::RadioGroup) {
      AddRadio(item);
      return;
    }
    SendMessageA(window_, IsCombo() ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  int ItemIndex() const override {
    if (Kind() == ControlKind::RadioGroup) {
      for (std::size_t i = 0; i < radios_.size(); ++i)
        if (SendMessageA(radios_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
      return -1;
    }
    return static_cast<int>(SendMessageA(window_, IsCombo() ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
  }
  void SetItemIndex(int index) override {
    if (Kind() == ControlKind::RadioGroup) {
      for (std::size_t i = 0; i < radios_.size(); ++i)
        SendMessageA(radios_[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
      return;
    }
    SendMessageA(window_, IsCombo() ? CB_SETCURSEL : LB_SETCURSEL, index, 0);
  }

  bool LoadPicture(const std::string& path) override {
    HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!bitmap) return false;
    SetPicture(window_, bitmap);
    return true;
  }

  int Position() const override { return static_cast<int>(SendMessageA(window_, PBM_GETPOS, 0, 0)); }
  void SetPosition(int position) override { SendMessageA(window_, PBM_SETPOS, static_cast<WPARAM>(position), 0); }

  void SetFocus() override {
    if (Kind() == ControlKind::RadioGroup) {
      const int chosen = ItemIndex();
      if (!radios_.empty()) ::SetFocus(radios_[static_cast<std::size_t>(chosen < 0 ? 0 : chosen)]);
      return;
    }
    ::SetFocus(window_);
    // The text of a box that the focus enters is selected, as a dialog does.
    if (Kind() == ControlKind::Edit) SendMessageA(window_, EM_SETSEL, 0, -1);
    if (Kind() == ControlKind::ComboEdit) SendMessageA(window_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
  bool Focused() const override {
    HWND focus = GetFocus();
    return focus && (focus == window_ || IsChild(window_, focus));
  }

  void SetRichText(const std::string& rtf) override {
    RichTextSource source{&rtf, 0};
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&source), 0, ReadRichText};
    SendMessageA(window_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  }

 private:
  bool IsCombo() const { return Kind() == ControlKind::ComboList || Kind() == ControlKind::ComboEdit; }

  // Each item is a button with the group's identifier and its index after
  // it.
  void AddRadio(const std::string& text) {
    RECT frame;
    GetClientRect(window_, &frame);
    const int index = static_cast<int>(radios_.size());
    const Bounds b = RadioItemBounds(frame.right, index, dpi_);
    HWND item = CreateWindowExA(0, "BUTTON", text.c_str(),
                                WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (index == 0 ? WS_GROUP | WS_TABSTOP : 0),
                                b.left, b.top, b.width, b.height, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id() + 1 + index)),
                                GetModuleHandleA(nullptr), nullptr);
    SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    radios_.push_back(item);
  }

  HWND window_;
  HWND textWindow_;
  HFONT font_;
  int dpi_;
  std::vector<HWND> radios_;
};

struct WindowClassStyle {
  const char* windowClass;
  DWORD style;
  DWORD exStyle;
};

WindowClassStyle ClassFor(ControlKind kind, bool richEdit) {
  switch (kind) {
    case ControlKind::Button: return {"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::Label: return {"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::Edit: return {"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::ComboList: return {"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::ComboEdit: return {"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    case ControlKind::CheckBox: return {"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    // A frame with controls inside: a container that passes their
    // notifications on, with the frame drawn as its first child.
    case ControlKind::RadioGroup:
    case ControlKind::GroupBox: return {kPanelClass, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    case ControlKind::Panel: return {kPanelClass, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    case ControlKind::Picture: return {kPictureClass, 0, 0};
    case ControlKind::RichEdit:
      // Without the rich-edit library the text box shows the document's
      // source, which is still better than nothing.
      return {richEdit ? RICHEDIT_CLASSA : "EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
              WS_EX_CLIENTEDGE};
    case ControlKind::Memo:
      return {"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::ProgressBar: return {PROGRESS_CLASSA, 0, 0};
    case ControlKind::ListBox: return {"LISTBOX", LBS_NOTIFY, 0};
    case ControlKind::Separator: return {"STATIC", SS_ETCHEDHORZ, 0};
  }
  return {"STATIC", 0, 0};
}

class Win32ControlFactory : public IControlFactory {
 public:
  explicit Win32ControlFactory(Win32WindowSystem::State& state) : state_(state) {}

  std::unique_ptr<Control> Create(const ControlDesign& design, Control* parent) override {
    const WindowClassStyle kind = ClassFor(design.kind, state_.richEdit);
    HWND parentWindow = parent ? Find(parent) : state_.window;
    const bool framed = design.kind == ControlKind::GroupBox || design.kind == ControlKind::RadioGroup;
    HFONT font = state_.fonts[static_cast<int>(design.font)];
    const bool picture = design.kind == ControlKind::Picture;
    HWND control = CreateWindowExA(kind.exStyle, kind.windowClass, framed || picture ? "" : design.text,
                                   // Siblings clip each other, so that a picture made after the texts
                                   // lying on it never paints over them.
                                   WS_CHILD | WS_CLIPSIBLINGS | kind.style | (design.visible ? WS_VISIBLE : 0),
                                   design.bounds.left,
                                   design.bounds.top, design.bounds.width, design.bounds.height, parentWindow,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), GetModuleHandleA(nullptr),
                                   nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HWND frame = nullptr;
    if (framed) {
      frame = CreateWindowExA(0, "BUTTON", design.text, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0,
                              design.bounds.width, design.bounds.height, control, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
      SendMessageA(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (picture && *design.text) {
      // A picture stored with the form; its light grey becomes the face colour.
      SetPicture(control, LoadImageA(GetModuleHandleA(nullptr), design.text, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    }
    // Labels are drawn under the controls that they overlap, as texts
    // painted on their parent would be.
    if (design.kind != ControlKind::Label && !picture && design.kind != ControlKind::Separator)
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (design.background != Background::Face) state_.backgrounds.push_back({control, design.background});
    auto result = std::make_unique<Win32Control>(design, parent, control, frame, font, state_.dpi);
    windows_.push_back({result.get(), control});
    state_.controls.push_back({control, design.id});
    return result;
  }

 private:
  HWND Find(Control* control) const {
    for (const auto& [c, w] : windows_)
      if (c == control) return w;
    return state_.window;
  }
  Win32WindowSystem::State& state_;
  std::vector<std::pair<Control*, HWND>> windows_;
};

Win32WindowSystem::State* StateOf(HWND window) {
  return reinterpret_cast<Win32WindowSystem::State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The control that a window belongs to: itself, or the nearest control
// around it; 0 for none.
int ControlIdOf(const Win32WindowSystem::State& state, HWND window) {
  for (HWND w = window; w && w != state.window; w = GetParent(w))
    for (const auto& [control, id] : state.controls)
      if (control == w) return id;
  return 0;
}

// What a window of the form is drawn on: that of its control, or of the
// nearest control around it (the items of a radio group).
Background BackgroundOf(const Win32WindowSystem::State& state, HWND window) {
  for (HWND w = window; w && w != state.window; w = GetParent(w))
    for (const auto& [control, background] : state.backgrounds)
      if (control == w) return w == window || background == Background::White ? background : Background::Face;
  return Background::Face;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* state = static_cast<Win32WindowSystem::State*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    state->window = window;
  }
  Win32WindowSystem::State* state = StateOf(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      // The program's icon at the sizes of the system's dots per inch: the
      // small one in the caption, the large one on the task bar.
      for (const bool large : {false, true})
        SendMessageA(window, WM_SETICON, large ? ICON_BIG : ICON_SMALL,
                     reinterpret_cast<LPARAM>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                                         GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON),
                                                         GetSystemMetrics(large ? SM_CYICON : SM_CYSMICON), LR_SHARED)));
      Win32ControlFactory factory(*state);
      state->form->CreateControls(factory);
      state->form->FormCreate();
      return 0;
    }
    case WM_ACTIVATE: {
      // The focus leaves with the window (to a message box, say) and comes
      // back to the same control; the default handling would give it to the
      // window itself.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        state->savedFocus = focus && IsChild(window, focus) ? focus : nullptr;
        break;
      }
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      if (state->savedFocus && IsWindow(state->savedFocus)) SetFocus(state->savedFocus);
      state->form->FormActivate();
      return result;
    }
    case WM_COMMAND:
      // A click on a button, or on an item of a radio group (reported as
      // the group's). Combo boxes report a selection by the user only,
      // never one made by the program.
      if (lParam && HIWORD(wParam) == BN_CLICKED) {
        if (const int id = ControlIdOf(*state, reinterpret_cast<HWND>(lParam))) state->form->Clicked(id);
      } else if (lParam && HIWORD(wParam) == CBN_SELCHANGE) {
        state->form->Changed(LOWORD(wParam));
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      switch (BackgroundOf(*state, reinterpret_cast<HWND>(lParam))) {
        case Background::White:
          SetBkColor(dc, RGB(255, 255, 255));
          return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case Background::Transparent:
          // The text is drawn on the pictures beneath, which the control
          // paints itself: it hides them from their own painting.
          PaintPicturesBehind(reinterpret_cast<HWND>(lParam), dc);
          SetBkMode(dc, TRANSPARENT);
          return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case Background::Face: break;
      }
      break;
    }
    case WM_CLOSE:
      if (state->form->FormCloseQuery()) {
        state->form->FormClose();
        DestroyWindow(window);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Enter, Escape, Tab and Shift+Tab pressed in the form go to the form first;
// Enter and Escape stay with an open drop-down list, which they close.
bool OfferKeyToForm(Win32WindowSystem::State& state, const MSG& message) {
  if (message.message != WM_KEYDOWN || !state.window) return false;
  if (message.hwnd != state.window && !IsChild(state.window, message.hwnd)) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  FormKey key;
  switch (message.wParam) {
    case VK_RETURN: key = FormKey::Enter; break;
    case VK_ESCAPE: key = FormKey::Escape; break;
    case VK_TAB: key = GetKeyState(VK_SHIFT) < 0 ? FormKey::ShiftTab : FormKey::Tab; break;
    default: return false;
  }
  const int id = ControlIdOf(state, message.hwnd);
  if (key == FormKey::Enter || key == FormKey::Escape) {
    for (const auto& [control, controlId] : state.controls) {
      if (controlId == id && SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0)) return false;
    }
  }
  return state.form->KeyPressed(id, key);
}

// The hook behind a form's window procedure: the form first, then the hook.
struct HookEntry {
  IMessageHook* hook;
  WNDPROC previous;
};

LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* entry = static_cast<HookEntry*>(GetPropA(window, kHookProperty));
  if (!entry) return DefWindowProcA(window, message, wParam, lParam);
  const WNDPROC previous = entry->previous;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(window, kHookProperty);
    delete entry;
    return CallWindowProcA(previous, window, message, wParam, lParam);
  }
  const LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
  // The form's procedure may have removed the hook or destroyed the form.
  if (auto* still = static_cast<HookEntry*>(GetPropA(window, kHookProperty))) still->hook->Message(message);
  return result;
}

void RegisterWindowClass(const char* name, WNDPROC procedure, HBRUSH background, int extraBytes) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.cbWndExtra = extraBytes;
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

void RegisterClasses(const char* formClass) {
  const auto face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterWindowClass(formClass, FormProc, face, 0);
  RegisterWindowClass(kPanelClass, PanelProc, face, 0);
  // A picture keeps its bitmap in its window's extra bytes.
  RegisterWindowClass(kPictureClass, PictureProc, nullptr, sizeof(LONG_PTR));
}

}  // namespace

Bounds RadioItemBounds(int groupWidth, int index, int dpi) {
  const int left = ScaleToDpi(9, dpi), top = ScaleToDpi(18 + index * 24, dpi);
  return {left, top, groupWidth - 2 * left, ScaleToDpi(18 + index * 24 + 17, dpi) - top};
}

void* CreateFormFont(FontStyle style, int dpi) {
  // Tahoma 8 pt; the title 13 pixels high at 96 dots per inch.
  const int height = style == FontStyle::Title ? ScaleToDpi(13, dpi) : MulDiv(8, dpi, 72);
  return CreateFontA(-height, 0, 0, 0, style == FontStyle::Normal ? FW_NORMAL : FW_BOLD, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
}

Win32WindowSystem::Win32WindowSystem() : state_(new State) {}

Win32WindowSystem::~Win32WindowSystem() {
  for (HFONT font : state_->fonts)
    if (font) DeleteObject(font);
  delete state_;
}

void Win32WindowSystem::SetApplicationTitle(const std::string& title) { state_->applicationTitle = title; }

int Win32WindowSystem::Dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

void Win32WindowSystem::RunForm(IFormEvents& form, const FormDesign& design) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
  if (const CommonControlFunctions* common = CommonControls()) common->initCommonControlsEx(&controls);
  state_->richEdit = LoadSystemLibrary("riched20.dll") != nullptr;
  RegisterClasses(design.windowClass.c_str());

  state_->dpi = Dpi();
  for (const FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Title})
    state_->fonts[static_cast<int>(style)] = static_cast<HFONT>(CreateFormFont(style, state_->dpi));
  state_->form = &form;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame = {0, 0, design.clientWidth, design.clientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left, heightPx = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - heightPx) / 2;
  HWND window = CreateWindowExA(WS_EX_CONTROLPARENT, design.windowClass.c_str(), design.caption.c_str(), style, left, top,
                                width, heightPx, nullptr, nullptr, GetModuleHandleA(nullptr), state_);
  if (!window) return;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  MSG message;
  for (;;) {
    if (state_->idle && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) state_->idle->Idle();
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
    if (TakeKey(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  state_->window = nullptr;
}

bool Win32WindowSystem::TakeKey(void* message) {
  MSG& m = *static_cast<MSG*>(message);
  return OfferKeyToForm(*state_, m) || (IsWindow(state_->window) && IsDialogMessageA(state_->window, &m));
}

void Win32WindowSystem::CloseForm() {
  if (state_->window) PostMessageA(state_->window, WM_CLOSE, 0, 0);
}

void* Win32WindowSystem::FormHandle() { return state_->window; }

std::string Win32WindowSystem::FormCaption() {
  if (!state_->window) return {};
  char buffer[512];
  const int length = GetWindowTextA(state_->window, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

void Win32WindowSystem::SetFormCaption(const std::string& caption) {
  if (state_->window) SetWindowTextA(state_->window, caption.c_str());
}

void Win32WindowSystem::SetIdleHandler(IIdleHandler* handler) { state_->idle = handler; }

std::vector<WindowHandle> Win32WindowSystem::Forms() {
  if (state_->window && IsWindow(state_->window)) return {state_->window};
  return {};
}

void Win32WindowSystem::Hook(WindowHandle form, IMessageHook& hook) {
  auto window = static_cast<HWND>(form);
  if (!IsWindow(window) || GetPropA(window, kHookProperty)) return;
  auto* entry = new HookEntry{&hook, nullptr};
  SetPropA(window, kHookProperty, entry);
  entry->previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProc)));
}

void Win32WindowSystem::RemoveHook(WindowHandle form) {
  auto window = static_cast<HWND>(form);
  auto* entry = IsWindow(window) ? static_cast<HookEntry*>(GetPropA(window, kHookProperty)) : nullptr;
  if (!entry) return;
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry->previous));
  RemovePropA(window, kHookProperty);
  delete entry;
}

std::vector<WindowHandle> Win32WindowSystem::Children(WindowHandle window) {
  std::vector<WindowHandle> children;
  for (HWND child = GetWindow(static_cast<HWND>(window), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

bool Win32WindowSystem::IsButton(WindowHandle window) {
  auto handle = static_cast<HWND>(window);
  char name[16];
  if (!GetClassNameA(handle, name, sizeof name) || lstrcmpiA(name, "Button") != 0) return false;
  const LONG type = GetWindowLongA(handle, GWL_STYLE) & BS_TYPEMASK;
  return type != BS_GROUPBOX && type != BS_OWNERDRAW;
}

void Win32WindowSystem::Repaint(WindowHandle window) {
  InvalidateRect(static_cast<HWND>(window), nullptr, TRUE);
  UpdateWindow(static_cast<HWND>(window));
}

bool Win32WindowSystem::ThemesActive() {
  HMODULE theme = LoadSystemLibrary("uxtheme.dll");
  if (!theme) return false;
  using Query = BOOL(WINAPI*)();
  auto appThemed = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(theme, "IsAppThemed")));
  auto themeActive = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(theme, "IsThemeActive")));
  const bool active = appThemed && themeActive && appThemed() && themeActive();
  FreeLibrary(theme);
  return active;
}

}  // namespace qz
