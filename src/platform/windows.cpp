// The game on Windows. Pipes and files go through the C runtime's descriptors in text mode,
// as Windows programs read and write them: each line end goes out as CR LF. A console is
// read and written in UTF-16, with the console API, so that a name in any script comes back
// as typed whatever the console's code pages are; Ctrl-Z then Enter ends its input there
// too. A console is cleared with the console API as well.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console_text.h"
#include "platform/platform.h"

namespace tumblewood::platform {

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kError = 2;

// The runtime takes a byte count as an unsigned int; larger requests go in pieces.
unsigned int chunk(std::size_t size) {
  return static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX));
}

bool isConsole(DWORD standardHandle) {
  // Only a console handle has a console mode; a pipe or a file fails here.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// Blanks the whole screen buffer in its current colours and puts the cursor home, which
// also scrolls the window back to the top. A console that refuses keeps its text: the game
// goes on below it, as it would after a failed "cls".
void clearConsole() {
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (GetConsoleScreenBufferInfo(console, &screen) == 0) {
    return;
  }
  const COORD home{0, 0};
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(console, L' ', cells, home, &done);
  FillConsoleOutputAttribute(console, screen.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(console, home);
}

// A pipe whose reader has gone. The runtime reports some of these as an invalid argument
// (wine's does); the player is better told that the pipe is broken.
bool readerHasGone(unsigned long systemError) {
  return systemError == ERROR_BROKEN_PIPE || systemError == ERROR_NO_DATA ||
         systemError == ERROR_PIPE_NOT_CONNECTED;
}

// The errno that tells the player why a console call failed.
int consoleErrno() { return readerHasGone(GetLastError()) ? EPIPE : EIO; }

// Reads the console a line at a time, as UTF-16, and hands the game its text as UTF-8.
std::ptrdiff_t readConsole(char* into, std::size_t size) {
  static ConsoleInputDecoder decoder;
  static std::string text;  // decoded and not yet handed over, from `handedOver` on
  static std::size_t handedOver = 0;
  while (handedOver == text.size()) {
    if (decoder.ended()) {
      return 0;  // Ctrl-Z ended the input
    }
    std::array<wchar_t, 1024> units{};
    DWORD got = 0;
    if (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), units.data(), static_cast<DWORD>(units.size()),
                     &got, nullptr) == 0) {
      errno = consoleErrno();
      return -1;
    }
    if (got == 0) {
      return 0;  // nothing more comes: the end, rather than asking for ever
    }
    text.clear();
    handedOver = 0;
    // Windows' wchar_t is a UTF-16 unit, as char16_t is.
    decoder.decode({reinterpret_cast<const char16_t*>(units.data()), got}, text);
  }
  const std::size_t count = std::min(size, text.size() - handedOver);
  text.copy(into, count, handedOver);
  handedOver += count;
  return static_cast<std::ptrdiff_t>(count);
}

// Writes a piece of the game's UTF-8 to the console as UTF-16, and says how much it took.
std::ptrdiff_t writeConsole(const char* from, std::size_t size) {
  constexpr std::size_t kPiece = 4096;  // keeps each console call modest
  static ConsoleOutputEncoder encoder;
  static std::u16string units;
  const std::size_t taken = std::min(size, kPiece);
  units.clear();
  encoder.encode({from, taken}, units);
  for (std::size_t written = 0; written < units.size();) {
    DWORD wrote = 0;
    if (WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE),
                      reinterpret_cast<const wchar_t*>(units.data() + written),
                      static_cast<DWORD>(units.size() - written), &wrote, nullptr) == 0 ||
        wrote == 0) {
      errno = consoleErrno();
      return -1;
    }
    written += wrote;
  }
  return static_cast<std::ptrdiff_t>(taken);
}

}  // namespace

std::ptrdiff_t readStandardInput(char* into, std::size_t size) {
  static const bool console = isConsole(STD_INPUT_HANDLE);
  return console ? readConsole(into, size) : _read(kInput, into, chunk(size));
}

std::ptrdiff_t writeStandardOutput(const char* from, std::size_t size) {
  static const bool console = isConsole(STD_OUTPUT_HANDLE);
  if (console) {
    return writeConsole(from, size);
  }
  _doserrno = 0;  // the runtime sets it only for the system's own errors
  const int wrote = _write(kOutput, from, chunk(size));
  if (wrote < 0 && readerHasGone(_doserrno)) {
    errno = EPIPE;
  }
  return wrote;
}

void writeStandardError(std::string_view text) {
  while (!text.empty()) {
    const int wrote = _write(kError, text.data(), chunk(text.size()));
    if (wrote <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

ScreenClearing standardOutputClearing() {
  return isConsole(STD_OUTPUT_HANDLE) ? ScreenClearing{{}, clearConsole} : kNoClearing;
}

}  // namespace tumblewood::platform
