// Prints what a running program's window shows in words: the text of the top-level window
// titled TITLE and of every window inside it, one line each, in UTF-8. Waits up to SECONDS
// for the window to appear; exits with 1 if it does not.
// Usage: window_texts TITLE SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  const int wide = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// A window's text as its own program answers for it: GetWindowText does not ask a control
// of another program, WM_GETTEXT does.
std::wstring textOf(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void printText(HWND window) {
  const std::wstring text = textOf(window);
  if (!text.empty()) {
    std::printf("%s\n", utf8(text).c_str());
  }
}

BOOL CALLBACK printShownText(HWND window, LPARAM /*unused*/) {
  if (IsWindowVisible(window) != FALSE) {
    printText(window);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_texts TITLE SECONDS\n");
    return 2;
  }
  const long tenths = 10 * std::strtol(argv[2], nullptr, 10);
  HWND window = FindWindowA(nullptr, argv[1]);
  for (long waited = 0; window == nullptr && waited < tenths; ++waited) {
    Sleep(100);
    window = FindWindowA(nullptr, argv[1]);
  }
  if (window == nullptr) {
    std::fprintf(stderr, "window_texts: no window titled \"%s\" within %s s\n", argv[1], argv[2]);
    return 1;
  }
  printText(window);
  EnumChildWindows(window, printShownText, 0);
  return 0;
}
