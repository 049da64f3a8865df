// The POSIX game's standard streams against scripted system calls: the linker hands the
// game's calls of read, write, poll and isatty to the stand-ins below (see CMakeLists.txt),
// which answer from the script a test sets, and pass every other call on.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

// What one read or write does: moves `result` bytes, or fails with `error` when it is -1.
struct Outcome {
  ssize_t result;
  int error = 0;
};

// The standard streams' system calls as a test scripts them, and what the game asked of them.
struct Script {
  std::vector<Outcome> outcomes{};  // for the reads and writes, in turn
  bool terminal = false;            // whether standard output is a terminal
  std::size_t calls = 0;            // reads and writes made
  std::vector<int> descriptors{};   // each one's descriptor
  std::string moved{};              // the bytes they moved, either way
  std::vector<pollfd> waits{};      // what each poll waited for, one entry each
  std::vector<int> timeouts{};
  int errorAfter = 0;

  // The next read or write of `size` bytes: the number it moves, or -1 with errno set.
  ssize_t transfer(int descriptor, std::size_t size) {
    descriptors.push_back(descriptor);
    if (calls == outcomes.size()) {
      ++calls;
      errno = EBADF;  // past the end of the script: the game should have stopped
      return -1;
    }
    const Outcome outcome = outcomes[calls++];
    if (outcome.result < 0) {
      errno = outcome.error;
      return -1;
    }
    EXPECT_LE(static_cast<std::size_t>(outcome.result), size) << "moved more than was asked";
    return outcome.result;
  }

  // Hands over `count` bytes read, or takes `count` bytes written.
  void move(char* into, ssize_t count) {
    if (count > 0) {
      std::fill_n(into, count, 'r');
      moved.append(into, static_cast<std::size_t>(count));
    }
  }
  void move(const char* from, ssize_t count) {
    if (count > 0) {
      moved.append(from, static_cast<std::size_t>(count));
    }
  }
};

Script* script = nullptr;

bool standardStream(int descriptor) {
  return script != nullptr && descriptor >= STDIN_FILENO && descriptor <= STDERR_FILENO;
}

}  // namespace

// The stand-ins, by the names the linker gives them, and the calls they stand in for.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
ssize_t __real_read(int descriptor, void* into, std::size_t size);
ssize_t __real_write(int descriptor, const void* from, std::size_t size);
int __real_poll(pollfd* descriptors, nfds_t count, int timeout);
int __real_isatty(int descriptor);

ssize_t __wrap_read(int descriptor, void* into, std::size_t size) {
  if (!standardStream(descriptor)) return __real_read(descriptor, into, size);
  const ssize_t count = script->transfer(descriptor, size);
  script->move(static_cast<char*>(into), count);
  return count;
}

ssize_t __wrap_write(int descriptor, const void* from, std::size_t size) {
  if (!standardStream(descriptor)) return __real_write(descriptor, from, size);
  const ssize_t count = script->transfer(descriptor, size);
  script->move(static_cast<const char*>(from), count);
  return count;
}

int __wrap_poll(pollfd* descriptors, nfds_t count, int timeout) {
  // While a script runs, every wait is the game's, even one for no descriptor at all.
  if (script == nullptr) return __real_poll(descriptors, count, timeout);
  for (nfds_t i = 0; i < count; ++i) {
    script->waits.push_back(descriptors[i]);
    descriptors[i].revents = descriptors[i].events;
  }
  script->timeouts.push_back(timeout);
  return static_cast<int>(count);
}

int __wrap_isatty(int descriptor) {
  if (!standardStream(descriptor)) return __real_isatty(descriptor);
  return descriptor == STDOUT_FILENO && script->terminal ? 1 : 0;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace tumblewood::platform {
namespace {

// Calls `call` with `s` answering the standard streams' system calls: its result, and in
// `s.errorAfter` errno just after it.
template <typename Call>
auto withScript(Script& s, Call call) {
  script = &s;
  const auto result = call();
  s.errorAfter = errno;
  script = nullptr;
  return result;
}

constexpr Outcome kInterrupted{-1, EINTR};
constexpr Outcome kNotReady{-1, EAGAIN};
constexpr Outcome kWouldBlock{-1, EWOULDBLOCK};

// A read or write of standard input or output, retried where the system asks for it.
struct RetryCase {
  const char* name;
  std::vector<Outcome> outcomes;
  std::ptrdiff_t result;
  int error;  // errno after a failure
  std::size_t waits;
};

const RetryCase kRetryCases[] = {
    {"done at once", {{5}}, 5, 0, 0},
    // The end of the input; for a write, a write that took nothing, which the front end
    // turns into a failure.
    {"nothing moved", {{0}}, 0, 0, 0},
    {"interrupted", {kInterrupted, kInterrupted, {3}}, 3, 0, 0},
    // A descriptor that another program left non-blocking: wait until it is ready.
    {"not ready", {kNotReady, {4}}, 4, 0, 1},
    {"not ready, twice", {kWouldBlock, kInterrupted, kNotReady, {1}}, 1, 0, 2},
    {"failed", {{-1, EIO}}, -1, EIO, 0},
    {"interrupted, then failed", {kInterrupted, {-1, EPIPE}}, -1, EPIPE, 0},
};

void expectRetried(const RetryCase& c, const Script& s, std::ptrdiff_t result, int descriptor,
                   short event) {
  EXPECT_EQ(result, c.result) << c.name;
  if (c.result < 0) {
    EXPECT_EQ(s.errorAfter, c.error) << c.name;
  }
  EXPECT_EQ(s.calls, c.outcomes.size()) << c.name;
  EXPECT_EQ(s.descriptors, std::vector<int>(s.calls, descriptor)) << c.name;
  EXPECT_EQ(s.moved, std::string(result > 0 ? static_cast<std::size_t>(result) : 0, 'r')) << c.name;
  ASSERT_EQ(s.waits.size(), c.waits) << c.name;
  for (const pollfd& wait : s.waits) {
    EXPECT_EQ(wait.fd, descriptor) << c.name;
    EXPECT_EQ(wait.events, event) << c.name;
  }
  for (const int timeout : s.timeouts) {
    EXPECT_LT(timeout, 0) << c.name << ": gave up waiting";
  }
}

TEST(PosixStreams, ReadsRetryUntilTheInputIsReady) {
  for (const RetryCase& c : kRetryCases) {
    Script s{.outcomes = c.outcomes};
    std::string into(8, ' ');
    const std::ptrdiff_t got =
        withScript(s, [&] { return readStandardInput(into.data(), into.size()); });
    expectRetried(c, s, got, STDIN_FILENO, POLLIN);
  }
}

TEST(PosixStreams, WritesRetryUntilTheOutputIsReady) {
  for (const RetryCase& c : kRetryCases) {
    Script s{.outcomes = c.outcomes};
    const std::string text(8, 'r');
    const std::ptrdiff_t wrote =
        withScript(s, [&] { return writeStandardOutput(text.data(), text.size()); });
    expectRetried(c, s, wrote, STDOUT_FILENO, POLLOUT);
  }
}

TEST(PosixStreams, StandardErrorTakesTheWholeLineOrGivesUp) {
  const std::string line = "tumblewood: no\n";
  struct Case {
    const char* name;
    std::vector<Outcome> outcomes;
    std::string written;
  } cases[] = {
      {"at once", {{15}}, line},
      {"in pieces", {{1}, kInterrupted, {9}, kNotReady, {5}}, line},
      // A stream that takes nothing or fails is left: it is the last resort.
      {"takes nothing", {{6}, {0}}, line.substr(0, 6)},
      {"fails", {{-1, EIO}}, ""},
  };
  for (const auto& [name, outcomes, written] : cases) {
    Script s{.outcomes = outcomes};
    withScript(s, [&] {
      writeStandardError(line);
      return 0;
    });
    EXPECT_EQ(s.moved, written) << name;
    EXPECT_EQ(s.calls, outcomes.size()) << name;
    EXPECT_EQ(s.descriptors, std::vector<int>(s.calls, STDERR_FILENO)) << name;
    for (const pollfd& wait : s.waits) {
      EXPECT_EQ(wait.fd, STDERR_FILENO) << name;
      EXPECT_EQ(wait.events, POLLOUT) << name;
    }
  }
}

TEST(PosixStreams, ClearsOnlyATerminalThatCanBeCleared) {
  struct Case {
    bool terminal = false;
    std::optional<std::string> type;  // TERM, if set
    bool clears = false;
  } cases[] = {
      {false, "xterm", false}, {true, "xterm", true},  {true, std::nullopt, true},
      {true, "dumb", false},   {true, "dumber", true}, {true, "", true},
  };
  const char* const before = std::getenv("TERM");
  const std::optional<std::string> saved =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  for (const auto& [terminal, type, clears] : cases) {
    if (type) {
      setenv("TERM", type->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
    Script s{.terminal = terminal};
    const ScreenClearing clearing = withScript(s, standardOutputClearing);
    EXPECT_EQ(clearing.sequence, clears ? kTerminalClearing.sequence : "")
        << terminal << " " << type.value_or("(unset)");
    EXPECT_EQ(clearing.clearNow, nullptr);
  }
  if (saved) {
    setenv("TERM", saved->c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

}  // namespace
}  // namespace tumblewood::platform
