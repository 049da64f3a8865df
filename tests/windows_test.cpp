// The Windows game's standard streams and console against scripted system calls.
//
// windows.cpp calls the console API and the runtime's _read and _write as a DLL's functions:
// through the pointers of the program's import table, __imp_NAME, not through NAME itself,
// which is why the linker's --wrap=NAME would not reach them. The linker hands its uses of
// each pointer to one defined below (--wrap=__imp_NAME, see CMakeLists.txt), which points at
// a stand-in that answers from the script a test sets and passes every other call on through
// the real pointer, __real___imp_NAME. A failing stand-in leaves the error where the system
// leaves it: GetLastError's for the console, errno and _doserrno for the runtime.
//
// windows.cpp learns once whether each stream is a console, and keeps what it has read and
// not yet handed over, and what it has half written: a row meets it afresh only in a process
// of its own. Each row is a test of its own, which CTest runs alone; run together in one
// process, all but the first fail at once rather than pass or fail by their order.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

// What one read or write does: moves `count` bytes or UTF-16 units (a console read hands over
// `typed`), or fails with the system's error `systemError` and, from the runtime, errno
// `error`. The runtime sets _doserrno only for the system's errors: 0 leaves it as it was.
struct Answer {
  std::size_t count = 0;
  std::u16string typed{};
  bool fails = false;
  DWORD systemError = 0;
  int error = 0;
};

Answer took(std::size_t count) { return {.count = count}; }
Answer typed(const std::u16string& units) { return {.count = units.size(), .typed = units}; }
Answer failed(DWORD systemError, int error = 0) {
  return {.fails = true, .systemError = systemError, .error = error};
}

// The standard streams as a test scripts them, and what the game asked of them.
struct Script {
  std::array<bool, 3> consoles{};    // whether standard input, output and error are consoles
  std::vector<Answer> answers{};     // for the reads and writes, in turn
  bool screenRefused = false;        // GetConsoleScreenBufferInfo fails
  std::vector<std::string> calls{};  // each read, write and console call, with its arguments
  std::string moved{};               // the bytes that the runtime moved, either way
  std::u16string shown{};            // the units that the console took
  std::size_t answered = 0;

  // The next answer; past the end of the script, a failure: the game should have stopped.
  Answer next() {
    if (answered == answers.size()) {
      return failed(ERROR_INVALID_FUNCTION, EBADF);
    }
    return answers[answered++];
  }
};

Script* script = nullptr;

// The handles that the stand-ins give for the standard streams: not the process's own, so
// that a call that the script does not answer reaches no real stream.
std::array<char, 3> handleTargets{};
constexpr std::array<const char*, 3> kStreamNames = {"input", "output", "error"};

std::string streamName(HANDLE handle) {
  for (std::size_t i = 0; i < handleTargets.size(); ++i) {
    if (handle == &handleTargets[i]) {
      return kStreamNames[i];
    }
  }
  return "a handle that is no standard stream's";
}

std::string at(COORD place) { return std::to_string(place.X) + ":" + std::to_string(place.Y); }

// The stand-ins.
HANDLE WINAPI scriptedGetStdHandle(DWORD which);
BOOL WINAPI scriptedGetConsoleMode(HANDLE console, LPDWORD mode);
BOOL WINAPI scriptedReadConsoleW(HANDLE console, LPVOID into, DWORD size, LPDWORD got,
                                 LPVOID control);
BOOL WINAPI scriptedWriteConsoleW(HANDLE console, const VOID* from, DWORD size, LPDWORD wrote,
                                  LPVOID reserved);
BOOL WINAPI scriptedGetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info);
BOOL WINAPI scriptedFillConsoleOutputCharacterW(HANDLE console, WCHAR character, DWORD cells,
                                                COORD from, LPDWORD done);
BOOL WINAPI scriptedFillConsoleOutputAttribute(HANDLE console, WORD attribute, DWORD cells,
                                               COORD from, LPDWORD done);
BOOL WINAPI scriptedSetConsoleCursorPosition(HANDLE console, COORD place);
int __cdecl scriptedRead(int descriptor, void* into, unsigned int size);
int __cdecl scriptedWrite(int descriptor, const void* from, unsigned int size);

}  // namespace

// The import table's pointers, by the names the linker gives them: the real ones, and ours.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
extern decltype(&GetStdHandle) __real___imp_GetStdHandle;
extern decltype(&GetConsoleMode) __real___imp_GetConsoleMode;
extern decltype(&ReadConsoleW) __real___imp_ReadConsoleW;
extern decltype(&WriteConsoleW) __real___imp_WriteConsoleW;
extern decltype(&GetConsoleScreenBufferInfo) __real___imp_GetConsoleScreenBufferInfo;
extern decltype(&FillConsoleOutputCharacterW) __real___imp_FillConsoleOutputCharacterW;
extern decltype(&FillConsoleOutputAttribute) __real___imp_FillConsoleOutputAttribute;
extern decltype(&SetConsoleCursorPosition) __real___imp_SetConsoleCursorPosition;
extern decltype(&_read) __real___imp__read;
extern decltype(&_write) __real___imp__write;

decltype(&GetStdHandle) __wrap___imp_GetStdHandle = scriptedGetStdHandle;
decltype(&GetConsoleMode) __wrap___imp_GetConsoleMode = scriptedGetConsoleMode;
decltype(&ReadConsoleW) __wrap___imp_ReadConsoleW = scriptedReadConsoleW;
decltype(&WriteConsoleW) __wrap___imp_WriteConsoleW = scriptedWriteConsoleW;
decltype(&GetConsoleScreenBufferInfo) __wrap___imp_GetConsoleScreenBufferInfo =
    scriptedGetConsoleScreenBufferInfo;
decltype(&FillConsoleOutputCharacterW) __wrap___imp_FillConsoleOutputCharacterW =
    scriptedFillConsoleOutputCharacterW;
decltype(&FillConsoleOutputAttribute) __wrap___imp_FillConsoleOutputAttribute =
    scriptedFillConsoleOutputAttribute;
decltype(&SetConsoleCursorPosition) __wrap___imp_SetConsoleCursorPosition =
    scriptedSetConsoleCursorPosition;
decltype(&_read) __wrap___imp__read = scriptedRead;
decltype(&_write) __wrap___imp__write = scriptedWrite;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace {

HANDLE WINAPI scriptedGetStdHandle(DWORD which) {
  if (script == nullptr) return __real___imp_GetStdHandle(which);
  switch (which) {
    case STD_INPUT_HANDLE: return &handleTargets[0];
    case STD_OUTPUT_HANDLE: return &handleTargets[1];
    case STD_ERROR_HANDLE: return &handleTargets[2];
    default: return INVALID_HANDLE_VALUE;
  }
}

BOOL WINAPI scriptedGetConsoleMode(HANDLE console, LPDWORD mode) {
  if (script == nullptr) return __real___imp_GetConsoleMode(console, mode);
  for (std::size_t i = 0; i < handleTargets.size(); ++i) {
    if (console == &handleTargets[i] && script->consoles[i]) {
      *mode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);  // a pipe or a file has no console mode
  return FALSE;
}

BOOL WINAPI scriptedReadConsoleW(HANDLE console, LPVOID into, DWORD size, LPDWORD got,
                                 LPVOID control) {
  if (script == nullptr) return __real___imp_ReadConsoleW(console, into, size, got, control);
  script->calls.push_back("ReadConsoleW(" + streamName(console) + ")");
  const Answer answer = script->next();
  if (answer.fails) {
    SetLastError(answer.systemError);
    return FALSE;
  }
  const std::size_t count = std::min<std::size_t>(answer.typed.size(), size);
  std::copy_n(answer.typed.data(), count, static_cast<char16_t*>(into));
  *got = static_cast<DWORD>(count);
  return TRUE;
}

BOOL WINAPI scriptedWriteConsoleW(HANDLE console, const VOID* from, DWORD size, LPDWORD wrote,
                                  LPVOID reserved) {
  if (script == nullptr) return __real___imp_WriteConsoleW(console, from, size, wrote, reserved);
  script->calls.push_back("WriteConsoleW(" + streamName(console) + ", " + std::to_string(size) +
                          ")");
  const Answer answer = script->next();
  if (answer.fails) {
    SetLastError(answer.systemError);
    return FALSE;
  }
  const std::size_t count = std::min<std::size_t>(answer.count, size);
  script->shown.append(static_cast<const char16_t*>(from), count);
  *wrote = static_cast<DWORD>(count);
  return TRUE;
}

BOOL WINAPI scriptedGetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info) {
  if (script == nullptr) return __real___imp_GetConsoleScreenBufferInfo(console, info);
  script->calls.push_back("GetConsoleScreenBufferInfo(" + streamName(console) + ")");
  if (script->screenRefused) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // 80 columns, 25 rows, white on blue, the cursor somewhere below the top.
  *info = {.dwSize = {80, 25},
           .dwCursorPosition = {4, 7},
           .wAttributes = 0x1f,
           .srWindow = {0, 0, 79, 24},
           .dwMaximumWindowSize = {80, 25}};
  return TRUE;
}

// Fills `cells` cells from `from` with `what`, a character or colours: every cell is filled.
BOOL scriptedFill(const char* function, HANDLE console, unsigned int what, DWORD cells, COORD from,
                  LPDWORD done) {
  script->calls.push_back(std::string(function) + "(" + streamName(console) + ", " +
                          std::to_string(what) + ", " + std::to_string(cells) + ", " + at(from) +
                          ")");
  *done = cells;
  return TRUE;
}

BOOL WINAPI scriptedFillConsoleOutputCharacterW(HANDLE console, WCHAR character, DWORD cells,
                                                COORD from, LPDWORD done) {
  if (script == nullptr) {
    return __real___imp_FillConsoleOutputCharacterW(console, character, cells, from, done);
  }
  return scriptedFill("FillConsoleOutputCharacterW", console, character, cells, from, done);
}

BOOL WINAPI scriptedFillConsoleOutputAttribute(HANDLE console, WORD attribute, DWORD cells,
                                               COORD from, LPDWORD done) {
  if (script == nullptr) {
    return __real___imp_FillConsoleOutputAttribute(console, attribute, cells, from, done);
  }
  return scriptedFill("FillConsoleOutputAttribute", console, attribute, cells, from, done);
}

BOOL WINAPI scriptedSetConsoleCursorPosition(HANDLE console, COORD place) {
  if (script == nullptr) return __real___imp_SetConsoleCursorPosition(console, place);
  script->calls.push_back("SetConsoleCursorPosition(" + streamName(console) + ", " + at(place) +
                          ")");
  return TRUE;
}

// The runtime's reads and writes: the bytes read are 'r's. A stand-in moves only the bytes
// that its answer says, so a row may ask for more than its buffer holds.
int scriptedTransfer(const char* function, int descriptor, unsigned int size) {
  script->calls.push_back(std::string(function) + "(" + std::to_string(descriptor) + ", " +
                          std::to_string(size) + ")");
  const Answer answer = script->next();
  if (answer.fails) {
    if (answer.systemError != 0) {
      _doserrno = answer.systemError;
    }
    errno = answer.error;
    return -1;
  }
  return static_cast<int>(std::min<std::size_t>(answer.count, size));
}

int __cdecl scriptedRead(int descriptor, void* into, unsigned int size) {
  if (script == nullptr) return __real___imp__read(descriptor, into, size);
  const int count = scriptedTransfer("_read", descriptor, size);
  if (count > 0) {
    std::fill_n(static_cast<char*>(into), count, 'r');
    script->moved.append(static_cast<std::size_t>(count), 'r');
  }
  return count;
}

int __cdecl scriptedWrite(int descriptor, const void* from, unsigned int size) {
  if (script == nullptr) return __real___imp__write(descriptor, from, size);
  const int count = scriptedTransfer("_write", descriptor, size);
  if (count > 0) {
    script->moved.append(static_cast<const char*>(from), static_cast<std::size_t>(count));
  }
  return count;
}

}  // namespace

namespace tumblewood::platform {
namespace {

// Calls `call` with `s` answering the standard streams' system calls, with errno, the last
// error and the runtime's _doserrno cleared before (or `doserrno` left there).
template <typename Call>
auto withScript(Script& s, Call call, DWORD doserrno = 0) {
  errno = 0;
  SetLastError(ERROR_SUCCESS);
  _doserrno = doserrno;
  script = &s;
  const auto result = call();
  script = nullptr;
  return result;
}

const std::map<int, std::string> kErrorNames = {
    {EPIPE, "EPIPE"}, {EIO, "EIO"}, {EBADF, "EBADF"}, {ENOSPC, "ENOSPC"}, {EINVAL, "EINVAL"}};

// What the game saw of a read or write: the failure, by errno's name; for a write the count,
// and for a read the bytes themselves, or the end.
std::string outcome(std::ptrdiff_t result, const char* read = nullptr) {
  if (result == -1) {
    const auto name = kErrorNames.find(errno);
    return "failed: " + (name != kErrorNames.end() ? name->second : std::to_string(errno));
  }
  if (read == nullptr || result < 0) {
    return std::to_string(result);
  }
  return result == 0 ? "end" : std::string(read, static_cast<std::size_t>(result));
}

// A size beyond what the runtime takes at once, and beyond 32 bits: cut to 32 bits, it is 8.
constexpr std::size_t kHuge = (std::size_t{1} << 32) + 8;
const std::string kIntMax = std::to_string(INT_MAX);

// Each row in a process of its own (see the top of this file).
int rowsRun = 0;

template <typename Row>
class RowAlone : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    ASSERT_EQ(++rowsRun, 1) << "windows.cpp keeps what it learns once: run each row in a process "
                               "of its own, with --gtest_filter, as CTest does";
  }
};

// A row is named by its name, in CTest's list and in what a failure says.
template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

// Standard input or output as a pipe or a file: the runtime's descriptors, in text mode.
struct RuntimeRow {
  const char* name;
  bool reads;  // readStandardInput, or else writeStandardOutput
  std::size_t size;
  std::vector<Answer> answers;
  std::string seen;  // outcome()
  std::vector<std::string> calls;
  DWORD doserrno = 0;  // left by an earlier failure
};

void PrintTo(const RuntimeRow& row, std::ostream* out) { *out << row.name; }

const RuntimeRow kRuntimeRows[] = {
    {"read", true, 8, {took(5)}, "rrrrr", {"_read(0, 8)"}},
    {"read_to_the_end", true, 8, {took(0)}, "end", {"_read(0, 8)"}},
    {"read_fails",
     true,
     8,
     {failed(ERROR_INVALID_HANDLE, EBADF)},
     "failed: EBADF",
     {"_read(0, 8)"}},
    // The runtime takes a count of at most INT_MAX: a larger one asks for that much, rather
    // than for the count cut to 32 bits.
    {"read_beyond_int_max", true, kHuge, {took(5)}, "rrrrr", {"_read(0, " + kIntMax + ")"}},
    {"write", false, 8, {took(8)}, "8", {"_write(1, 8)"}},
    {"write_in_part", false, 8, {took(3)}, "3", {"_write(1, 8)"}},
    {"write_beyond_int_max", false, kHuge, {took(8)}, "8", {"_write(1, " + kIntMax + ")"}},
    // A pipe whose reader has gone, however the runtime reports it, is a broken pipe.
    {"write_pipe_broken",
     false,
     8,
     {failed(ERROR_BROKEN_PIPE, EINVAL)},
     "failed: EPIPE",
     {"_write(1, 8)"}},
    {"write_pipe_closing",
     false,
     8,
     {failed(ERROR_NO_DATA, EINVAL)},
     "failed: EPIPE",
     {"_write(1, 8)"}},
    {"write_pipe_not_connected",
     false,
     8,
     {failed(ERROR_PIPE_NOT_CONNECTED, EINVAL)},
     "failed: EPIPE",
     {"_write(1, 8)"}},
    {"write_disk_full",
     false,
     8,
     {failed(ERROR_DISK_FULL, ENOSPC)},
     "failed: ENOSPC",
     {"_write(1, 8)"}},
    // A failure of the runtime's own sets no system error: one left from before is no reason.
    {"write_fails_after_a_broken_pipe",
     false,
     8,
     {failed(0, EBADF)},
     "failed: EBADF",
     {"_write(1, 8)"},
     ERROR_BROKEN_PIPE},
};

using RuntimeStreams = RowAlone<RuntimeRow>;

TEST_P(RuntimeStreams, ReadAndWriteThroughTheRuntime) {
  const RuntimeRow& row = GetParam();
  Script s{.answers = row.answers};
  std::string buffer = "abcdefgh";
  const std::string seen = withScript(
      s,
      [&] {
        const std::ptrdiff_t result = row.reads ? readStandardInput(buffer.data(), row.size)
                                                : writeStandardOutput(buffer.data(), row.size);
        return outcome(result, row.reads ? buffer.data() : nullptr);
      },
      row.doserrno);
  EXPECT_EQ(seen, row.seen);
  EXPECT_EQ(s.calls, row.calls);
  if (!row.reads) {
    EXPECT_EQ(s.moved, buffer.substr(0, s.moved.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, RuntimeStreams, testing::ValuesIn(kRuntimeRows),
                         rowName<RuntimeRow>);

// Standard input as a console: read a line at a time in UTF-16, and handed over as UTF-8 in
// whatever amounts the game asks for.
struct Read {
  std::size_t size;
  std::string seen;  // outcome()
};

struct ConsoleReadRow {
  const char* name;
  std::vector<Answer> answers;  // ReadConsoleW's
  std::vector<Read> reads;
  std::size_t consoleReads;
};

void PrintTo(const ConsoleReadRow& row, std::ostream* out) { *out << row.name; }

const ConsoleReadRow kConsoleReadRows[] = {
    {"line", {typed(u"Bruno\r\n")}, {{64, "Bruno\n"}}, 1},
    // The rest of a line waits for the next reads; only then is the console read again.
    {"line_handed_over_in_parts",
     {typed(u"Bruno\r\n"), typed(u"6\r\n")},
     {{2, "Br"}, {2, "un"}, {8, "o\n"}, {8, "6\n"}},
     2},
    {"character_handed_over_in_parts",
     {typed(u"\u0417\u043e\u044f\r\n")},
     {{3, "\xd0\x97\xd0"}, {64, "\xbe\xd1\x8f\n"}},
     1},
    // A line that brings nothing yet, the first half of a pair, is followed by another.
    {"pair_split_between_lines",
     {typed(u"\xd83d"), typed(u"\xdc3b\r\n")},
     {{64, "\U0001f43b\n"}},
     2},
    {"nothing_comes", {typed(u"")}, {{64, "end"}}, 1},
    {"fails", {failed(ERROR_INVALID_HANDLE)}, {{64, "failed: EIO"}}, 1},
    {"console_gone", {failed(ERROR_BROKEN_PIPE)}, {{64, "failed: EPIPE"}}, 1},
    // Ctrl-Z ends the input for good: what came before it on its line still counts, and
    // every read after it is the end, with no wait at the console.
    {"ctrl_z_after_text", {typed(u"ab\x1a\r\n")}, {{64, "ab"}, {64, "end"}, {64, "end"}}, 1},
    {"ctrl_z_alone", {typed(u"\x1a\r\n")}, {{64, "end"}, {64, "end"}}, 1},
    {"ctrl_z_after_parts", {typed(u"ab\x1a")}, {{1, "a"}, {1, "b"}, {1, "end"}}, 1},
};

using ConsoleInput = RowAlone<ConsoleReadRow>;

TEST_P(ConsoleInput, HandsOverTheLinesTyped) {
  const ConsoleReadRow& row = GetParam();
  Script s{.consoles = {true, false, false}, .answers = row.answers};
  std::vector<std::string> seen;
  for (const Read& read : row.reads) {
    std::string buffer(64, '#');
    seen.push_back(withScript(
        s, [&] { return outcome(readStandardInput(buffer.data(), read.size), buffer.data()); }));
  }
  std::vector<std::string> expected;
  for (const Read& read : row.reads) {
    expected.push_back(read.seen);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(s.calls, std::vector<std::string>(row.consoleReads, "ReadConsoleW(input)"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ConsoleInput, testing::ValuesIn(kConsoleReadRows),
                         rowName<ConsoleReadRow>);

// Standard output as a console: the game's UTF-8 written as UTF-16, in pieces of at most 4096
// bytes. The text is written as the front end writes it: what is left after each write.
struct ConsoleWriteRow {
  const char* name;
  std::string text;
  std::vector<Answer> answers;    // WriteConsoleW's
  std::vector<std::string> seen;  // each write's outcome()
  std::vector<std::string> calls;
  std::u16string shown;
};

void PrintTo(const ConsoleWriteRow& row, std::ostream* out) { *out << row.name; }

const std::string kPiece(4096, 'a');

const ConsoleWriteRow kConsoleWriteRows[] = {
    {"line", "Bear\n", {took(6)}, {"5"}, {"WriteConsoleW(output, 6)"}, u"Bear\r\n"},
    // The console may take less than it is given: the rest goes in the next call.
    {"line_taken_in_parts",
     "Bear\n",
     {took(1), took(2), took(3)},
     {"5"},
     {"WriteConsoleW(output, 6)", "WriteConsoleW(output, 5)", "WriteConsoleW(output, 3)"},
     u"Bear\r\n"},
    {"name_in_another_script",
     "\u0417\u043e\u044f\n",
     {took(5)},
     {"7"},
     {"WriteConsoleW(output, 5)"},
     u"\u0417\u043e\u044f\r\n"},
    {"more_than_a_piece",
     kPiece + "bc",
     {took(4096), took(2)},
     {"4096", "2"},
     {"WriteConsoleW(output, 4096)", "WriteConsoleW(output, 2)"},
     std::u16string(4096, u'a') + u"bc"},
    // A character cut at the end of a piece is written whole with the next one.
    {"character_cut_between_pieces",
     kPiece.substr(1) + "\u00e9\n",
     {took(4095), took(3)},
     {"4096", "2"},
     {"WriteConsoleW(output, 4095)", "WriteConsoleW(output, 3)"},
     std::u16string(4095, u'a') + u"\u00e9\r\n"},
    // A console whose reader has gone is a broken pipe; any other failure an I/O error, and
    // so is a console that takes nothing.
    {"pipe_broken",
     "Bear\n",
     {failed(ERROR_BROKEN_PIPE)},
     {"failed: EPIPE"},
     {"WriteConsoleW(output, 6)"},
     u""},
    {"pipe_closing",
     "Bear\n",
     {failed(ERROR_NO_DATA)},
     {"failed: EPIPE"},
     {"WriteConsoleW(output, 6)"},
     u""},
    {"pipe_not_connected",
     "Bear\n",
     {failed(ERROR_PIPE_NOT_CONNECTED)},
     {"failed: EPIPE"},
     {"WriteConsoleW(output, 6)"},
     u""},
    {"fails",
     "Bear\n",
     {failed(ERROR_INVALID_HANDLE)},
     {"failed: EIO"},
     {"WriteConsoleW(output, 6)"},
     u""},
    {"takes_nothing", "Bear\n", {took(0)}, {"failed: EIO"}, {"WriteConsoleW(output, 6)"}, u""},
};

using ConsoleOutput = RowAlone<ConsoleWriteRow>;

TEST_P(ConsoleOutput, ShowsTheTextWritten) {
  const ConsoleWriteRow& row = GetParam();
  Script s{.consoles = {false, true, false}, .answers = row.answers};
  std::vector<std::string> seen;
  std::string_view rest = row.text;
  while (!rest.empty() && seen.size() < row.seen.size()) {
    const std::ptrdiff_t wrote =
        withScript(s, [&] { return writeStandardOutput(rest.data(), rest.size()); });
    seen.push_back(outcome(wrote));
    if (wrote <= 0) {
      break;
    }
    rest.remove_prefix(std::min(static_cast<std::size_t>(wrote), rest.size()));
  }
  EXPECT_EQ(seen, row.seen);
  EXPECT_EQ(s.calls, row.calls);
  EXPECT_EQ(s.shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConsoleOutput, testing::ValuesIn(kConsoleWriteRows),
                         rowName<ConsoleWriteRow>);

// Standard error, the last resort: the whole line, or as much as it takes before it takes
// nothing or fails.
struct ErrorRow {
  const char* name;
  std::vector<Answer> answers;
  std::string written;
  std::vector<std::string> calls;
  std::size_t size = 15;  // the line's, or beyond it: no more than the answers say is taken
};

void PrintTo(const ErrorRow& row, std::ostream* out) { *out << row.name; }

const std::string kErrorLine = "tumblewood: no\n";

const ErrorRow kErrorRows[] = {
    {"at_once", {took(15)}, kErrorLine, {"_write(2, 15)"}},
    {"in_pieces",
     {took(1), took(9), took(5)},
     kErrorLine,
     {"_write(2, 15)", "_write(2, 14)", "_write(2, 5)"}},
    {"takes_nothing",
     {took(6), took(0)},
     kErrorLine.substr(0, 6),
     {"_write(2, 15)", "_write(2, 9)"}},
    {"fails", {failed(ERROR_INVALID_HANDLE, EBADF)}, "", {"_write(2, 15)"}},
    {"beyond_int_max",
     {took(4), failed(ERROR_INVALID_HANDLE, EBADF)},
     kErrorLine.substr(0, 4),
     {"_write(2, " + kIntMax + ")", "_write(2, " + kIntMax + ")"},
     kHuge},
};

using StandardError = RowAlone<ErrorRow>;

TEST_P(StandardError, TakesTheWholeLineOrGivesUp) {
  const ErrorRow& row = GetParam();
  Script s{.answers = row.answers};
  withScript(s, [&] {
    writeStandardError({kErrorLine.data(), row.size});
    return 0;
  });
  EXPECT_EQ(s.moved, row.written);
  EXPECT_EQ(s.calls, row.calls);
}

INSTANTIATE_TEST_SUITE_P(Rows, StandardError, testing::ValuesIn(kErrorRows), rowName<ErrorRow>);

// The clearing: only a console's, blanked whole in its colours with the cursor put home; one
// that refuses to say its size keeps its text.
struct ClearingRow {
  const char* name;
  bool console;
  bool refused;
  std::vector<std::string> calls;
};

void PrintTo(const ClearingRow& row, std::ostream* out) { *out << row.name; }

const ClearingRow kClearingRows[] = {
    {"not_a_console", false, false, {}},
    {"console",
     true,
     false,
     {"GetConsoleScreenBufferInfo(output)", "FillConsoleOutputCharacterW(output, 32, 2000, 0:0)",
      "FillConsoleOutputAttribute(output, 31, 2000, 0:0)",
      "SetConsoleCursorPosition(output, 0:0)"}},
    {"console_refuses", true, true, {"GetConsoleScreenBufferInfo(output)"}},
};

using Clearing = RowAlone<ClearingRow>;

TEST_P(Clearing, BlanksOnlyAConsole) {
  const ClearingRow& row = GetParam();
  Script s{.consoles = {false, row.console, false}, .screenRefused = row.refused};
  const ScreenClearing clearing = withScript(s, standardOutputClearing);
  EXPECT_EQ(clearing.sequence, "");
  ASSERT_EQ(clearing.clearNow != nullptr, row.console);
  if (clearing.clearNow != nullptr) {
    withScript(s, [&] {
      clearing.clearNow();
      return 0;
    });
  }
  EXPECT_EQ(s.calls, row.calls);
}

INSTANTIATE_TEST_SUITE_P(Rows, Clearing, testing::ValuesIn(kClearingRows), rowName<ClearingRow>);

}  // namespace
}  // namespace tumblewood::platform
