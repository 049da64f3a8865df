// Plays one whole game from arbitrary bytes: the first eight set the scene (the clock, the
// screen, and a read or a write that fails, in one of the ways a stream can fail, on a given
// call), the rest is what the player types. Every input must finish without a crash, a hang
// or undefined behaviour. A failure must end the game at once, with no further read, write
// or clearing, and come out as the one line that tells the player; nothing else may.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "game/console.h"
#include "game/game.h"
#include "rules/random_source.h"

namespace {

// Where a fault comes: the n-th read, the n-th write of some text, or the n-th flush.
enum class Stream : std::uint8_t { none, read, write, sync };

enum class How : std::uint8_t {
  throwsWithReason,     // std::system_error, as file buffers report a failed system call
  throwsWithoutReason,  // any other exception
  endsEarly,            // not a fault: the input simply ends there, as at a Ctrl-D
  setsBadbit,           // the input stream goes bad without a word
  writesShort,          // takes less than it is given
  returnsError,         // a flush that returns -1
};

struct Fault {
  Stream stream;
  How how;
};

// Chosen by byte 6 (the first: streams that never fail); byte 7 says on which call (0: none).
constexpr std::array kFaults{
    Fault{Stream::none, How::endsEarly},
    Fault{Stream::read, How::throwsWithReason},
    Fault{Stream::read, How::throwsWithoutReason},
    Fault{Stream::read, How::endsEarly},
    Fault{Stream::read, How::setsBadbit},
    Fault{Stream::write, How::throwsWithReason},
    Fault{Stream::write, How::throwsWithoutReason},
    Fault{Stream::write, How::writesShort},
    Fault{Stream::sync, How::throwsWithReason},
    Fault{Stream::sync, How::returnsError},
};

// What one game is played against, and what the harness has seen of it.
struct Scene {
  Fault fault{};
  std::size_t failingCall = 0;
  std::array<std::size_t, 4> calls{};  // per Stream
  bool failed = false;                 // the fault has come
  std::string_view clearingSequence;
  bool synced = true;  // nothing written since the last flush
  bool endsWithSequence = true;

  // A game that reads, writes or clears after a fault has not ended at once.
  void touch() const {
    if (failed && fault.how != How::endsEarly) std::abort();
  }

  // Counts a call to `stream`; true when it is the one that fails.
  bool failsNow(Stream stream) {
    touch();
    return stream == fault.stream && ++calls[static_cast<std::size_t>(stream)] == failingCall;
  }

  // Acts out the fault: throws, or returns for the caller to do the rest.
  void fail() {
    failed = true;
    if (fault.how == How::throwsWithReason) throw std::system_error(reasonThrown());
    if (fault.how == How::throwsWithoutReason) throw std::runtime_error("stream lost");
  }

  [[nodiscard]] std::error_code reasonThrown() const {
    return std::make_error_code(fault.stream == Stream::read ? std::errc::io_error
                                                             : std::errc::no_space_on_device);
  }
};

Scene* scene = nullptr;  // for the fake clearing, which takes no argument

// Stands in for a system call that clears the screen: what was written ahead of it must
// have gone out, flushed, before it.
void clearNow() {
  scene->touch();
  if (!scene->synced || !scene->endsWithSequence) std::abort();
}

// Chosen by byte 5: a pipe, a terminal, a console cleared by a call, or both ways at once.
constexpr std::array kScreens{
    tumblewood::kNoClearing,
    tumblewood::kTerminalClearing,
    tumblewood::ScreenClearing{{}, clearNow},
    tumblewood::ScreenClearing{tumblewood::kTerminalClearing.sequence, clearNow},
};

// Serves what the player types a line at a time, as a terminal does.
class TypedInput : public std::streambuf {
 public:
  TypedInput(std::string_view typed, std::istream& stream) : rest_(typed), stream_(stream) {}

 protected:
  int_type underflow() override {
    if (scene->failsNow(Stream::read)) {
      scene->fail();
      if (scene->fault.how == How::setsBadbit) stream_.setstate(std::ios::badbit);
    }
    if (scene->failed && scene->fault.stream == Stream::read) return traits_type::eof();
    if (rest_.empty()) return traits_type::eof();
    const std::size_t lineEnd = rest_.find('\n');
    const std::size_t length = lineEnd == std::string_view::npos ? rest_.size() : lineEnd + 1;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the buffer is only read
    char* begin = const_cast<char*>(rest_.data());
    setg(begin, begin, begin + length);
    rest_.remove_prefix(length);
    return traits_type::to_int_type(*begin);
  }

 private:
  std::string_view rest_;
  std::istream& stream_;
};

// Throws away what is written, noting whether it has been flushed.
class DiscardedOutput : public std::streambuf {
 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count == 0) {
      scene->touch();
      return 0;
    }
    if (scene->failsNow(Stream::write)) {
      scene->fail();
      return count - 1;
    }
    scene->synced = false;
    scene->endsWithSequence =
        std::string_view(text, static_cast<std::size_t>(count)).ends_with(scene->clearingSequence);
    return count;
  }

  int sync() override {
    if (scene->failsNow(Stream::sync)) {
      scene->fail();
      return -1;
    }
    scene->synced = true;
    return 0;
  }
};

// The fault as the console tells it: the reason thrown, or any reason but none at all, and
// one line naming the stream.
void checkFault(const tumblewood::StreamFault& fault) {
  const bool read = scene->fault.stream == Stream::read;
  if ((fault.direction == tumblewood::StreamFault::Direction::input) != read) std::abort();
  if (scene->fault.how == How::throwsWithReason ? fault.reason != scene->reasonThrown()
                                                : !fault.reason) {
    std::abort();
  }
  const std::string line = tumblewood::faultMessage(fault);
  const std::string_view start = read ? "tumblewood: cannot read standard input: "
                                      : "tumblewood: cannot write standard output: ";
  if (!line.starts_with(start) || line.size() <= start.size() + 1 ||
      line.find('\n') != line.size() - 1) {
    std::abort();
  }
}

constexpr std::size_t kSetupBytes = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSetupBytes) return 0;
  // Bytes 0 to 3: the clock's first reading; byte 4: how far it moves between readings
  // (0 keeps it still, so the attack roll repeats the day's first draw).
  std::int64_t seconds = 0;
  for (std::size_t i = 0; i < 4; ++i) seconds = seconds * 256 + data[i];
  const std::int64_t step = data[4];
  tumblewood::RandomSource random([&seconds, step] {
    const std::int64_t now = seconds;
    seconds += step;
    return now;
  });
  const tumblewood::ScreenClearing clearing = kScreens.at(data[5] % kScreens.size());
  Scene played;
  played.fault = kFaults.at(data[6] % kFaults.size());
  played.failingCall = data[7];
  played.clearingSequence = clearing.sequence;
  scene = &played;

  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the fuzzer hands over bytes
  const std::string_view typed(reinterpret_cast<const char*>(data) + kSetupBytes,
                               size - kSetupBytes);
  std::istream in(nullptr);
  TypedInput input(typed, in);
  in.rdbuf(&input);
  DiscardedOutput output;
  std::ostream out(&output);
  tumblewood::Console console(in, out, clearing);
  tumblewood::playGame(console, random);

  const auto& fault = console.fault();
  if (fault.has_value() != (played.failed && played.fault.how != How::endsEarly)) std::abort();
  if (fault) checkFault(*fault);
  scene = nullptr;
  return 0;
}
