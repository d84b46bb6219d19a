// qzdriver: works and reads another program's windows through real window
// messages, one step after another, for the end-to-end tests. It runs in the
// same Wine prefix (the same wineserver) as the program it drives.
//
//   qzdriver.exe [-f SCRIPT] [STEP ...]
//
// A step is one line: a command and its arguments, separated by blanks; an
// argument in double quotes may hold blanks, \", \\, \r and \n. Steps from SCRIPT
// (one per line, '#' starts a comment line) run first, then the steps given
// as arguments, each argument one whole step. Run it without arguments for
// the list of steps.
//
// Steps that find a window (wait-window, wait-msgbox) make it the current
// window; the others work on the current window and its controls. A control
// is named by its number (decimal or 0x hex), by its form name (BtnNext,
// Edit1, ...) or by a dialog button name (IDOK, IDYES, ...); MsgText is the
// text of a message box.
//
// Keys ("key") are real input: the window is brought to the front and the
// keys are sent as the keyboard would. "type" delivers characters to an edit
// box, "select" picks a combo-box item as the mouse would, "focus" puts the
// focus into a control.
//
// A click is posted, as a user's click arrives, so the driver does not wait
// for what it starts (a message box would hold it otherwise). Expectations
// therefore wait until they are met, for at most the settle time (5 s, set
// with "settle MS"); after a click, expect something that the click changes.
//
// Every read is printed on standard output, in the form a script takes back.
// A failed expectation or a timeout prints "qzdriver: step N (...): ..." on
// standard error and ends the run with exit code 1; a step that cannot be
// understood ends it with 2.

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/ControlIds.h"

namespace {

using Args = std::vector<std::string>;

// A failed expectation or timeout.
struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A step that is not understood.
struct BadStep : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr DWORD kPollMs = 50;
constexpr UINT kSendTimeoutMs = 5000;

// ---- script reading ------------------------------------------------------

Args Tokenize(const std::string& line) {
  Args out;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string token;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          token += line[i++];
        } else if (c == '\\' && i < line.size() && (line[i] == 'r' || line[i] == 'n')) {
          token += line[i++] == 'r' ? '\r' : '\n';
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          token += c;
        }
      }
      if (!closed) throw BadStep("unterminated quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
    }
    out.push_back(token);
  }
  return out;
}

// ---- names and numbers ---------------------------------------------------

struct NamedId {
  const char* name;
  int id;
};

constexpr NamedId kNamedIds[] = {
    {"BtnBack", qz::kIdBtnBack}, {"BtnNext", qz::kIdBtnNext}, {"BtnCancel", qz::kIdBtnCancel},
    {"Separator", qz::kIdSeparator}, {"Panel1", qz::kIdPanel1}, {"Image1", qz::kIdImage1},
    {"Label1", qz::kIdLabel1}, {"Label2", qz::kIdLabel2}, {"ComboLng", qz::kIdComboLng},
    {"CheckLaunchFile", qz::kIdCheckLaunchFile}, {"CheckViewReadme", qz::kIdCheckViewReadme},
    {"CheckCustomRun", qz::kIdCheckCustomRun}, {"RadioGroup1", qz::kIdRadioGroup1},
    {"Panel2", qz::kIdPanel2}, {"Image2", qz::kIdImage2}, {"Text1", qz::kIdText1},
    {"Text2", qz::kIdText2}, {"P1", qz::kIdP1}, {"P2", qz::kIdP2}, {"P3", qz::kIdP3},
    {"P4", qz::kIdP4}, {"P5", qz::kIdP5}, {"P6", qz::kIdP6}, {"P7", qz::kIdP7},
    {"Label4", qz::kIdLabel4}, {"RichEdit1", qz::kIdRichEdit1}, {"Label11", qz::kIdLabel11},
    {"CheckBox1", qz::kIdCheckBox1}, {"Label18", qz::kIdLabel18}, {"RichEdit2", qz::kIdRichEdit2},
    {"Label5", qz::kIdLabel5}, {"LUser", qz::kIdLUser}, {"EUser", qz::kIdEUser},
    {"LCompany", qz::kIdLCompany}, {"ECompany", qz::kIdECompany},
    {"LCustomInfo", qz::kIdLCustomInfo}, {"ECustomInfo", qz::kIdECustomInfo},
    {"Image5", qz::kIdImage5}, {"Label10", qz::kIdLabel10}, {"Label6", qz::kIdLabel6},
    {"GroupBox1", qz::kIdGroupBox1}, {"Edit1", qz::kIdEdit1}, {"Button4", qz::kIdButton4},
    {"LSpaceRequired", qz::kIdLSpaceRequired}, {"LSpaceFree", qz::kIdLSpaceFree},
    {"Image3", qz::kIdImage3}, {"Label3", qz::kIdLabel3}, {"ComboBox1", qz::kIdComboBox1},
    {"CheckBox2", qz::kIdCheckBox2}, {"CheckBox3", qz::kIdCheckBox3},
    {"CheckBox4", qz::kIdCheckBox4}, {"CheckBox5", qz::kIdCheckBox5}, {"Label7", qz::kIdLabel7},
    {"Memo1", qz::kIdMemo1}, {"Label8", qz::kIdLabel8}, {"Label14", qz::kIdLabel14},
    {"ProgressBar1", qz::kIdProgressBar1}, {"ListBox1", qz::kIdListBox1},
    {"RestartNow", qz::kIdRadioGroup1Item0}, {"RestartLater", qz::kIdRadioGroup1Item1},
    // Message boxes.
    {"MsgText", 0xFFFF}, {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT},
    {"IDRETRY", IDRETRY}, {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES}, {"IDNO", IDNO},
};

std::optional<long> ParseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (*end != '\0') return std::nullopt;
  return v;
}

int ParseId(const std::string& s) {
  for (const auto& n : kNamedIds)
    if (s == n.name) return n.id;
  if (auto v = ParseNumber(s)) return static_cast<int>(*v);
  throw BadStep("not a control: " + s);
}

DWORD ParseTimeout(const std::string& s) {
  auto v = ParseNumber(s);
  if (!v || *v < 0) throw BadStep("not a timeout in ms: " + s);
  return static_cast<DWORD>(*v);
}

// Prints a text in double quotes, escaping what the tokenizer reads back, so
// that printed lines can be pasted into a script.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r') { out += "\\r"; continue; }
    if (c == '\n') { out += "\\n"; continue; }
    out += c;
  }
  return out + "\"";
}

// ---- windows -------------------------------------------------------------

std::string ClassOf(HWND h) {
  char buf[256] = {};
  GetClassNameA(h, buf, sizeof buf);
  return buf;
}

// WM_GETTEXT with a timeout, so that a hung target fails the step instead of
// hanging the run.
std::string TextOf(HWND h) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutA(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &len))
    throw StepFailed("window does not answer WM_GETTEXTLENGTH");
  std::string buf(len + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &got))
    throw StepFailed("window does not answer WM_GETTEXT");
  buf.resize(got);
  return buf;
}

struct FindTop {
  std::string cls;
  HWND found = nullptr;
};

BOOL CALLBACK FindTopProc(HWND h, LPARAM lp) {
  auto* f = reinterpret_cast<FindTop*>(lp);
  if (IsWindowVisible(h) && ClassOf(h) == f->cls) {
    f->found = h;
    return FALSE;
  }
  return TRUE;
}

HWND FindVisibleTop(const std::string& cls) {
  FindTop f{cls};
  EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

// Polls until done() holds or the time is up; says whether it held.
bool Until(DWORD timeoutMs, const std::function<bool()>& done) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (true) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(kPollMs);
  }
}

struct FindChild {
  int id;
  HWND found = nullptr;
};

BOOL CALLBACK FindChildProc(HWND h, LPARAM lp) {
  auto* f = reinterpret_cast<FindChild*>(lp);
  if (GetDlgCtrlID(h) == f->id) {
    f->found = h;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK ListChildProc(HWND h, LPARAM) {
  std::printf("control %d %s %s %s %s\n", GetDlgCtrlID(h), ClassOf(h).c_str(),
              IsWindowVisible(h) ? "visible" : "hidden", IsWindowEnabled(h) ? "enabled" : "disabled",
              Quoted(TextOf(h)).c_str());
  return TRUE;
}

BOOL CALLBACK ListTopProc(HWND h, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  std::printf("window %s %s %s pid=%lu\n", ClassOf(h).c_str(), Quoted(TextOf(h)).c_str(),
              IsWindowVisible(h) ? "visible" : "hidden", pid);
  return TRUE;
}

// The name of a control id, for what the driver prints.
std::string NameOf(int id) {
  for (const auto& n : kNamedIds)
    if (n.id == id) return n.name;
  return std::to_string(id);
}

// A key as a user presses it: "Enter", "Escape", "Tab", "Shift+Tab",
// "Alt+N" (a letter or digit), "Space", "Down", "Up".
struct KeyChord {
  bool shift = false;
  bool alt = false;
  WORD key = 0;
};

KeyChord ParseKey(const std::string& text) {
  KeyChord chord;
  std::string rest = text;
  for (;;) {
    if (rest.rfind("Shift+", 0) == 0) {
      chord.shift = true;
      rest = rest.substr(6);
    } else if (rest.rfind("Alt+", 0) == 0) {
      chord.alt = true;
      rest = rest.substr(4);
    } else {
      break;
    }
  }
  static const struct {
    const char* name;
    WORD key;
  } kKeys[] = {{"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB}, {"Space", VK_SPACE},
               {"Down", VK_DOWN},    {"Up", VK_UP},      {"Left", VK_LEFT}, {"Right", VK_RIGHT},
               {"Home", VK_HOME},    {"End", VK_END}};
  for (const auto& k : kKeys)
    if (rest == k.name) chord.key = k.key;
  if (!chord.key && rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
    chord.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
  if (!chord.key) throw BadStep("not a key: " + text);
  return chord;
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// ---- the steps -----------------------------------------------------------

class Driver {
 public:
  void Run(const Args& step);
  static void PrintUsage();

 private:
  using Fn = void (Driver::*)(const Args&);
  struct Command {
    const char* name;
    size_t arity;
    Fn fn;
    const char* usage;
  };
  static const Command kCommands[];

  HWND current_ = nullptr;
  DWORD settle_ms_ = 5000;

  HWND Current() const {
    if (!current_) throw BadStep("no current window: wait for one first");
    if (!IsWindow(current_)) throw StepFailed("the current window is gone");
    return current_;
  }

  HWND Control(const std::string& name) const {
    FindChild f{ParseId(name)};
    EnumChildWindows(Current(), FindChildProc, reinterpret_cast<LPARAM>(&f));
    if (!f.found) throw StepFailed("no control " + name + " in the current window");
    return f.found;
  }

  void Adopt(HWND h) {
    current_ = h;
    HWND owner = GetWindow(h, GW_OWNER);
    std::printf("window %s %s owner=%s\n", ClassOf(h).c_str(), Quoted(TextOf(h)).c_str(),
                owner ? "some" : "none");
  }

  // wait-window CLASS TIMEOUT: a visible top-level window of CLASS.
  void WaitWindow(const Args& a) {
    HWND h = nullptr;
    if (!Until(ParseTimeout(a[1]), [&] { return (h = FindVisibleTop(a[0])) != nullptr; }))
      throw StepFailed("no visible window of class " + a[0]);
    Adopt(h);
  }

  // wait-msgbox TIMEOUT: a visible message box (dialog class #32770).
  void WaitMsgbox(const Args& a) {
    HWND h = nullptr;
    if (!Until(ParseTimeout(a[0]), [&] { return (h = FindVisibleTop("#32770")) != nullptr; }))
      throw StepFailed("no message box");
    Adopt(h);
    FindChild f{0xFFFF};
    EnumChildWindows(h, FindChildProc, reinterpret_cast<LPARAM>(&f));
    if (f.found) std::printf("text MsgText %s\n", Quoted(TextOf(f.found)).c_str());
  }

  // wait-gone TIMEOUT: the current window is destroyed. It may already be
  // gone by the time this step runs (a click's answer can be that fast).
  void WaitGone(const Args& a) {
    if (!current_) throw BadStep("no current window: wait for one first");
    HWND h = current_;
    if (!Until(ParseTimeout(a[0]), [h] { return !IsWindow(h); }))
      throw StepFailed("the window is still there");
    std::printf("gone\n");
    current_ = nullptr;
  }

  // wait-no-window CLASS TIMEOUT: no visible top-level window of CLASS.
  void WaitNoWindow(const Args& a) {
    if (!Until(ParseTimeout(a[1]), [&] { return FindVisibleTop(a[0]) == nullptr; }))
      throw StepFailed("a window of class " + a[0] + " is still there");
    std::printf("no window %s\n", a[0].c_str());
  }

  // get-rect: the current window's place on the screen: left top width height.
  void GetRect(const Args&) {
    RECT r{};
    GetWindowRect(Current(), &r);
    std::printf("rect %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  }

  // move X Y: moves the current window (a message box out of the way).
  void Move(const Args& a) {
    const auto x = ParseNumber(a[0]), y = ParseNumber(a[1]);
    if (!x || !y) throw BadStep("move takes two numbers");
    if (!SetWindowPos(Current(), nullptr, static_cast<int>(*x), static_cast<int>(*y), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
      throw StepFailed("the window could not be moved");
    std::printf("moved %ld %ld\n", *x, *y);
  }

  void GetCaption(const Args&) { std::printf("caption %s\n", Quoted(TextOf(Current())).c_str()); }

  // Expectations are met at once or within the settle time, since a click
  // is posted and takes effect a little later. read() gives what is seen
  // (printed), ok() whether it is what was expected; a StepFailed from read()
  // (a control not there yet) counts as not yet.
  void Settle(const std::string& what, const std::function<std::string()>& read,
              const std::function<bool(const std::string&)>& ok, const std::string& expected) {
    std::string seen, error;
    bool met = Until(settle_ms_, [&] {
      try {
        seen = read();
        error.clear();
        return ok(seen);
      } catch (const StepFailed& e) {
        error = e.what();
        return false;
      }
    });
    if (!error.empty()) throw StepFailed(error);
    std::printf("%s %s\n", what.c_str(), seen.c_str());
    if (!met) throw StepFailed(what + " is " + seen + ", expected " + expected);
  }

  void ExpectCaption(const Args& a) {
    Settle("caption", [&] { return Quoted(TextOf(Current())); },
           [&](const std::string& q) { return q == Quoted(a[0]); }, Quoted(a[0]));
  }

  // expect-file-icon FILE: FILE carries an icon of its own, which Explorer
  // shows (Wine's cross-process messages do not hand out a window's icon:
  // the Win32 tests look at the window's).
  void ExpectFileIcon(const Args& a) {
    const UINT icons = ExtractIconExA(a[0].c_str(), -1, nullptr, nullptr, 0);
    std::printf("icons %u\n", icons);
    if (icons == 0) throw StepFailed(a[0] + " has no icon");
  }

  // expect-owner none|some
  void ExpectOwner(const Args& a) {
    if (a[0] != "none" && a[0] != "some") throw BadStep("expect-owner takes none or some");
    Settle("owner", [&] { return std::string(GetWindow(Current(), GW_OWNER) ? "some" : "none"); },
           [&](const std::string& o) { return o == a[0]; }, a[0]);
  }

  // expect-client WIDTH HEIGHT: size of the current window's client area.
  void ExpectClient(const Args& a) {
    const std::string want = a[0] + " " + a[1];
    Settle("client", [&] {
             RECT r{};
             GetClientRect(Current(), &r);
             return std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
           },
           [&](const std::string& s) { return s == want; }, want);
  }

  // expect-place ID LEFT TOP WIDTH HEIGHT: where the control lies in the
  // current window's client area.
  void ExpectPlace(const Args& a) {
    const std::string want = a[1] + " " + a[2] + " " + a[3] + " " + a[4];
    Settle("place " + a[0], [&] {
             RECT r{};
             GetWindowRect(Control(a[0]), &r);
             MapWindowPoints(nullptr, Current(), reinterpret_cast<POINT*>(&r), 2);
             return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
                    " " + std::to_string(r.bottom - r.top);
           },
           [&](const std::string& s) { return s == want; }, want);
  }

  void GetText(const Args& a) {
    std::printf("text %s %s\n", a[0].c_str(), Quoted(TextOf(Control(a[0]))).c_str());
  }

  void ExpectText(const Args& a) {
    Settle("text " + a[0], [&] { return Quoted(TextOf(Control(a[0]))); },
           [&](const std::string& q) { return q == Quoted(a[1]); }, Quoted(a[1]));
  }

  // expect-state ID STATE: visible, hidden, enabled, disabled, checked,
  // unchecked.
  void ExpectState(const Args& a) {
    const std::string& want = a[1];
    static const char* const kStates[] = {"visible", "hidden",  "enabled",
                                          "disabled", "checked", "unchecked"};
    bool known = false;
    for (const char* k : kStates) known = known || want == k;
    if (!known) throw BadStep("unknown state: " + want);
    Settle("state " + a[0], [&] {
             HWND h = Control(a[0]);
             if (want == "visible" || want == "hidden") return std::string(IsWindowVisible(h) ? "visible" : "hidden");
             if (want == "enabled" || want == "disabled") return std::string(IsWindowEnabled(h) ? "enabled" : "disabled");
             DWORD_PTR state = 0;
             if (!SendMessageTimeoutA(h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &state))
               throw StepFailed("control does not answer BM_GETCHECK");
             return std::string(state == BST_CHECKED ? "checked" : "unchecked");
           },
           [&](const std::string& s) { return s == want; }, want);
  }

  // settle TIMEOUT: how long expectations wait to be met (5000 at start).
  void SetSettle(const Args& a) {
    settle_ms_ = ParseTimeout(a[0]);
    std::printf("settle %lu\n", settle_ms_);
  }

  // set-text ID TEXT: WM_SETTEXT, as a paste of the whole text would.
  void SetText(const Args& a) {
    HWND h = Control(a[0]);
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[1].c_str()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &r) || !r)
      throw StepFailed("WM_SETTEXT failed on " + a[0]);
    std::printf("set %s %s\n", a[0].c_str(), Quoted(a[1]).c_str());
  }

  // click ID: a click on a visible, enabled button. Posted, so that a modal
  // loop it opens (a message box) does not hold the driver.
  void Click(const Args& a) {
    HWND h = Control(a[0]);
    if (!IsWindowVisible(h)) throw StepFailed("cannot click " + a[0] + ": hidden");
    if (!IsWindowEnabled(h)) throw StepFailed("cannot click " + a[0] + ": disabled");
    if (!PostMessageA(h, BM_CLICK, 0, 0)) throw StepFailed("BM_CLICK could not be posted");
    std::printf("click %s\n", a[0].c_str());
  }

  // close-window: WM_CLOSE to the current window, as its close box does.
  void CloseWindow(const Args&) {
    if (!PostMessageA(Current(), WM_CLOSE, 0, 0)) throw StepFailed("WM_CLOSE could not be posted");
    std::printf("close\n");
  }

  // The control that has the keyboard focus in the current window's
  // thread: the nearest named control around the focused window, else the
  // window's own child that holds it.
  int FocusedControl() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(Current(), nullptr), &info) || !info.hwndFocus) return 0;
    HWND top = nullptr;  // the child of the current window holding the focus
    for (HWND h = info.hwndFocus; h && h != Current(); h = GetParent(h)) {
      const int id = GetDlgCtrlID(h);
      for (const auto& n : kNamedIds)
        if (n.id == id && id != 0xFFFF && id > 7) return id;
      top = h;
    }
    // A control of another program's dialog (the shell's folder dialog).
    return top && GetParent(top) == Current() ? GetDlgCtrlID(top) : 0;
  }

  // Runs something with this thread's input joined to the window's, so that
  // focus calls reach the other program's thread.
  template <typename F>
  void WithInputOf(HWND h, F&& f) {
    const DWORD mine = GetCurrentThreadId(), theirs = GetWindowThreadProcessId(h, nullptr);
    AttachThreadInput(mine, theirs, TRUE);
    f();
    AttachThreadInput(mine, theirs, FALSE);
  }

  // focus ID: gives the control the keyboard focus, as a click into it would.
  void Focus(const Args& a) {
    HWND h = Control(a[0]);
    WithInputOf(Current(), [&] {
      SetForegroundWindow(Current());
      SetFocus(h);
    });
    Settle("focus", [&] { return NameOf(FocusedControl()); },
           [&](const std::string& f) { return f == NameOf(ParseId(a[0])); }, a[0]);
  }

  // expect-focus ID: the control with the keyboard focus.
  void ExpectFocus(const Args& a) {
    Settle("focus", [&] { return NameOf(FocusedControl()); },
           [&](const std::string& f) { return f == NameOf(ParseId(a[0])); }, a[0]);
  }

  // key KEY: a key pressed by the user on the current window (real input,
  // the window brought to the front first).
  void Key(const Args& a) {
    const KeyChord chord = ParseKey(a[0]);
    WithInputOf(Current(), [&] { SetForegroundWindow(Current()); });
    std::vector<INPUT> inputs;
    if (chord.alt) inputs.push_back(KeyInput(VK_MENU, false));
    if (chord.shift) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(chord.key, false));
    inputs.push_back(KeyInput(chord.key, true));
    if (chord.shift) inputs.push_back(KeyInput(VK_SHIFT, true));
    if (chord.alt) inputs.push_back(KeyInput(VK_MENU, true));
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
      throw StepFailed("SendInput failed");
    std::printf("key %s\n", a[0].c_str());
  }

  // type ID TEXT: characters typed into an edit box (or the edit of a combo
  // box), at its caret, as the keyboard would deliver them.
  void Type(const Args& a) {
    HWND h = Control(a[0]);
    if (HWND edit = FindWindowExA(h, nullptr, "Edit", nullptr)) h = edit;
    for (unsigned char c : a[1])
      if (!PostMessageA(h, WM_CHAR, c, 1)) throw StepFailed("WM_CHAR could not be posted");
    std::printf("typed %s %s\n", a[0].c_str(), Quoted(a[1]).c_str());
  }

  // select ID TEXT: the user picks an item of a combo box: it is selected
  // and the box tells its parent, as a pick with the mouse does.
  void Select(const Args& a) {
    HWND h = Control(a[0]);
    DWORD_PTR index = 0;
    if (!SendMessageTimeoutA(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(a[1].c_str()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &index) ||
        static_cast<LRESULT>(index) == CB_ERR)
      throw StepFailed("no item " + Quoted(a[1]) + " in " + a[0]);
    DWORD_PTR r = 0;
    SendMessageTimeoutA(h, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &r);
    if (!PostMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(h)))
      throw StepFailed("CBN_SELCHANGE could not be posted");
    std::printf("selected %s %s\n", a[0].c_str(), Quoted(a[1]).c_str());
  }

  // expect-count ID N: the number of items of a combo box.
  void ExpectCount(const Args& a) {
    Settle("count " + a[0], [&] {
             DWORD_PTR count = 0;
             if (!SendMessageTimeoutA(Control(a[0]), CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &count))
               throw StepFailed("control does not answer CB_GETCOUNT");
             return std::to_string(count);
           },
           [&](const std::string& n) { return n == a[1]; }, a[1]);
  }

  // check ID on|off: ticks or clears a check box by clicking it when needed.
  void Check(const Args& a) {
    if (a[1] != "on" && a[1] != "off") throw BadStep("check takes on or off");
    HWND h = Control(a[0]);
    DWORD_PTR state = 0;
    SendMessageTimeoutA(h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &state);
    if ((state == BST_CHECKED) != (a[1] == "on")) Click({a[0]});
    ExpectState({a[0], a[1] == "on" ? "checked" : "unchecked"});
  }

  // expect-text-has ID TEXT: the control's text contains TEXT.
  void ExpectTextHas(const Args& a) {
    Settle("text " + a[0], [&] { return Quoted(TextOf(Control(a[0]))); },
           [&](const std::string& q) { return q.find(Quoted(a[1]).substr(1, Quoted(a[1]).size() - 2)) != std::string::npos; },
           "containing " + Quoted(a[1]));
  }

  // list: every control of the current window.
  void List(const Args&) { EnumChildWindows(Current(), ListChildProc, 0); }

  // list-windows: every top-level window, for finding out what is open.
  void ListWindows(const Args&) { EnumWindows(ListTopProc, 0); }
};

const Driver::Command Driver::kCommands[] = {
    {"wait-window", 2, &Driver::WaitWindow, "CLASS TIMEOUT_MS"},
    {"wait-msgbox", 1, &Driver::WaitMsgbox, "TIMEOUT_MS"},
    {"wait-gone", 1, &Driver::WaitGone, "TIMEOUT_MS"},
    {"wait-no-window", 2, &Driver::WaitNoWindow, "CLASS TIMEOUT_MS"},
    {"get-caption", 0, &Driver::GetCaption, ""},
    {"get-rect", 0, &Driver::GetRect, ""},
    {"move", 2, &Driver::Move, "X Y"},
    {"expect-caption", 1, &Driver::ExpectCaption, "TEXT"},
    {"expect-owner", 1, &Driver::ExpectOwner, "none|some"},
    {"expect-file-icon", 1, &Driver::ExpectFileIcon, "FILE"},
    {"expect-client", 2, &Driver::ExpectClient, "WIDTH HEIGHT"},
    {"expect-place", 5, &Driver::ExpectPlace, "ID LEFT TOP WIDTH HEIGHT"},
    {"get-text", 1, &Driver::GetText, "ID"},
    {"expect-text", 2, &Driver::ExpectText, "ID TEXT"},
    {"expect-state", 2, &Driver::ExpectState, "ID visible|hidden|enabled|disabled|checked|unchecked"},
    {"settle", 1, &Driver::SetSettle, "TIMEOUT_MS"},
    {"set-text", 2, &Driver::SetText, "ID TEXT"},
    {"click", 1, &Driver::Click, "ID"},
    {"close-window", 0, &Driver::CloseWindow, ""},
    {"focus", 1, &Driver::Focus, "ID"},
    {"expect-focus", 1, &Driver::ExpectFocus, "ID"},
    {"key", 1, &Driver::Key, "Enter|Escape|Tab|Shift+Tab|Space|Down|Up|Left|Right|Home|End|LETTER|Alt+LETTER"},
    {"type", 2, &Driver::Type, "ID TEXT"},
    {"select", 2, &Driver::Select, "ID ITEM"},
    {"expect-count", 2, &Driver::ExpectCount, "ID N"},
    {"check", 2, &Driver::Check, "ID on|off"},
    {"expect-text-has", 2, &Driver::ExpectTextHas, "ID TEXT"},
    {"list", 0, &Driver::List, ""},
    {"list-windows", 0, &Driver::ListWindows, ""},
};

void Driver::Run(const Args& step) {
  const std::string& cmd = step[0];
  Args a(step.begin() + 1, step.end());
  for (const auto& c : kCommands) {
    if (cmd != c.name) continue;
    if (a.size() != c.arity)
      throw BadStep(cmd + " takes " + std::to_string(c.arity) + " argument(s): " + c.usage);
    (this->*c.fn)(a);
    std::fflush(stdout);
    return;
  }
  throw BadStep("unknown command: " + cmd);
}

void Driver::PrintUsage() {
  std::fprintf(stderr, "usage: qzdriver.exe [-f SCRIPT] [STEP ...]\nsteps:\n");
  for (const auto& c : kCommands) std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
}

bool ReadScript(const char* path, std::vector<std::string>& lines) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> lines;
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "-f") {
    if (!ReadScript(argv[i + 1], lines)) {
      std::fprintf(stderr, "qzdriver: cannot read %s\n", argv[i + 1]);
      return 2;
    }
    i += 2;
  }
  for (; i < argc; ++i) lines.push_back(argv[i]);
  if (lines.empty()) {
    Driver::PrintUsage();
    return 2;
  }

  Driver driver;
  int n = 0;
  for (const auto& line : lines) {
    ++n;
    try {
      Args step = Tokenize(line);
      if (step.empty() || step[0][0] == '#') continue;
      driver.Run(step);
    } catch (const StepFailed& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "qzdriver: step %d (%s): %s\n", n, line.c_str(), e.what());
      return 1;
    } catch (const BadStep& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "qzdriver: step %d (%s): %s\n", n, line.c_str(), e.what());
      return 2;
    }
  }
  return 0;
}
