// Whole games played through a front end's reads and writes: the same game however the
// text is split between calls, and a clean end with one line when a read or a write fails.
#include "front_end/front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "test_support.h"

namespace tumblewood::platform {
namespace {

constexpr std::size_t kAll = std::string::npos;

// A front end with its input ready, which hands it over and takes the output at most a
// piece at a time, as a pipe or a console may, until its room runs out.
struct Stage {
  std::string input;
  std::size_t readPiece = kAll;
  std::size_t writePiece = kAll;
  int readError = 0;            // once the input is used up: its end, or a read that fails so
  std::string afterEnd{};       // what a read after the end finds, as at a terminal or a pipe
  std::size_t room = kAll;      // the output taken before the writes are refused
  std::ptrdiff_t refusal = -1;  // what a refused write returns: -1 with writeError, or 0
  int writeError = ENOSPC;      // also what errno holds after a refusal that returns 0
  std::size_t taken = 0;        // input handed over so far
  std::string output{};         // what the writes took
  int failedReads = 0;
  int endsGiven = 0;
  int refusedWrites = 0;
  std::vector<std::string> faultLines{};

  std::ptrdiff_t read(char* into, std::size_t size) {
    EXPECT_GT(size, 0U) << "a read that asks for nothing";
    if (taken == input.size() && readError != 0) {
      // Asked again after a failure, a read finds the end, so that a front end that keeps
      // asking ends.
      if (++failedReads > 1) return 0;
      errno = readError;
      return -1;
    }
    if (taken == input.size()) {
      // Asked again after its end, a terminal reads what is typed after Ctrl-D, and a named
      // pipe its next writer's text.
      if (++endsGiven == 1 || afterEnd.empty()) return 0;
      input += std::exchange(afterEnd, "");
    }
    const std::size_t count = std::min({size, readPiece, input.size() - taken});
    input.copy(into, count, taken);
    taken += count;
    return static_cast<std::ptrdiff_t>(count);
  }

  std::ptrdiff_t write(const char* from, std::size_t size) {
    if (output.size() >= room) {
      errno = writeError;
      // Refused again, a write fails outright, so that a front end that keeps asking ends.
      return ++refusedWrites == 1 ? refusal : -1;
    }
    const std::size_t count = std::min({size, writePiece, room - output.size()});
    output.append(from, count);
    return static_cast<std::ptrdiff_t>(count);
  }

  // Plays a game through this stage: its exit status.
  int play() {
    current = this;
    return playThrough({
        .read = [](char* into, std::size_t size) { return current->read(into, size); },
        .write = [](const char* from, std::size_t size) { return current->write(from, size); },
        .clock = [] { return testing::kSafeSeed; },
        .clearing = kTerminalClearing,
        .reportFault = [](std::string_view line) { current->faultLines.emplace_back(line); },
    });
  }

  static Stage* current;
};

Stage* Stage::current = nullptr;

std::string expectedGame(const std::string& input) {
  return testing::play(input, testing::kSafeSeed, kTerminalClearing);
}

std::string faultLine(StreamFault::Direction direction, int error) {
  return faultMessage({direction, std::error_code(error, std::generic_category())});
}

TEST(FrontEnd, PlaysTheSameGameHoweverTheTextIsSplit) {
  // A game that ends by itself, and games whose input ends first: after white space, and
  // cutting short a name, a menu answer, a word at the menu and a feeding amount. The end is
  // final: the game never reads on into what a terminal or a pipe would give after it.
  for (const std::string input :
       {"Bruno 7 7 x", "Bruno 6 ", "Bruno", "Bruno 3", "Bruno abc", "Bruno 1 2", "Bruno 5 3 1 2"}) {
    for (const std::size_t readPiece : {std::size_t{1}, std::size_t{3}, kAll}) {
      for (const std::size_t writePiece : {std::size_t{1}, std::size_t{7}, kAll}) {
        Stage stage{
            .input = input, .readPiece = readPiece, .writePiece = writePiece, .afterEnd = "6 0\n"};
        const std::string where = input + " in pieces of " + std::to_string(readPiece) +
                                  ", out in pieces of " + std::to_string(writePiece);
        EXPECT_EQ(stage.play(), 0) << where;
        EXPECT_EQ(stage.output, expectedGame(input)) << where;
        EXPECT_TRUE(stage.faultLines.empty()) << where;
        EXPECT_LE(stage.endsGiven, 1) << where << ": read on after the end";
      }
    }
  }
}

TEST(FrontEnd, EndsWithOneLineWhenAReadOrAWriteFails) {
  using enum StreamFault::Direction;
  const std::string shown = expectedGame("Bruno");
  struct Case {
    const char* name;
    Stage stage;
    std::string line;
    std::string output;  // what the player saw before the fault
  } cases[] = {
      {"failed read",
       {.input = "Bruno 5 ", .readPiece = 2, .readError = EIO},
       faultLine(input, EIO),
       expectedGame("Bruno 5 ")},
      {"failed write", {.input = "Bruno", .room = 0}, faultLine(output, ENOSPC), ""},
      {"failed write, part way",
       {.input = "Bruno", .writePiece = 4, .room = 10},
       faultLine(output, ENOSPC),
       shown.substr(0, 10)},
      // A write that takes nothing, however long it is asked, has failed: the reason is
      // not whatever errno held before.
      {"write taking nothing",
       {.input = "Bruno", .room = 0, .refusal = 0},
       faultLine(output, EIO),
       ""},
      {"write taking nothing, part way",
       {.input = "Bruno", .writePiece = 1, .room = 3, .refusal = 0, .writeError = EPIPE},
       faultLine(output, EIO),
       shown.substr(0, 3)},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.stage.play(), 1) << c.name;
    EXPECT_EQ(c.stage.faultLines, std::vector{c.line}) << c.name;
    EXPECT_EQ(c.stage.output, c.output) << c.name;
    EXPECT_LE(c.stage.failedReads, 1) << c.name << ": read on after a failed read";
    EXPECT_LE(c.stage.refusedWrites, 1) << c.name << ": written on after a failed write";
  }
}

}  // namespace
}  // namespace tumblewood::platform
