#include "front_end/front_end.h"

#include <array>
#include <cerrno>
#include <istream>
#include <ostream>
#include <streambuf>
#include <system_error>

#include "game/game.h"

namespace tumblewood::platform {

namespace {

[[noreturn]] void throwSystemError(int error, const char* what) {
  throw std::system_error(error, std::generic_category(), what);
}

// The front end's input as a stream buffer. The end of the input is the end of the stream,
// and final, as C's streams keep it: after Ctrl-D a terminal would read on, and a named pipe
// would give its next writer's text, neither of which is this game's. A failed read throws
// std::system_error with the system's reason, as file buffers do, which the console turns
// into its fault.
class InputBuffer : public std::streambuf {
 public:
  explicit InputBuffer(const FrontEnd& frontEnd) : read_(frontEnd.read) {}

 protected:
  int_type underflow() override {
    if (ended_) {
      return traits_type::eof();
    }
    const std::ptrdiff_t got = read_(bytes_.data(), bytes_.size());
    if (got < 0) {
      throwSystemError(errno, "read");
    }
    if (got == 0) {
      ended_ = true;
      return traits_type::eof();
    }
    setg(bytes_.data(), bytes_.data(), bytes_.data() + got);
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  decltype(FrontEnd::read) read_;
  std::array<char, 4096> bytes_{};
  bool ended_ = false;
};

// The front end's output as an unbuffered stream buffer: the console already hands over its
// text in one piece per flush, through sputn alone. A failed write throws std::system_error
// with the reason.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(const FrontEnd& frontEnd) : write_(frontEnd.write) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::streamsize written = 0;
    while (written < count) {
      const std::ptrdiff_t wrote =
          write_(text + written, static_cast<std::size_t>(count - written));
      // A write that takes nothing has failed too: asked again, it would be asked for ever.
      if (wrote <= 0) {
        throwSystemError(wrote < 0 ? errno : EIO, "write");
      }
      written += wrote;
    }
    return written;
  }

 private:
  decltype(FrontEnd::write) write_;
};

}  // namespace

int playThrough(const FrontEnd& frontEnd) {
  InputBuffer inputBuffer(frontEnd);
  OutputBuffer outputBuffer(frontEnd);
  std::istream in(&inputBuffer);
  std::ostream out(&outputBuffer);
  Console console(in, out, frontEnd.clearing);
  RandomSource random(frontEnd.clock);
  playGame(console, random);
  if (const auto& fault = console.fault()) {
    frontEnd.reportFault(faultMessage(*fault));
    return 1;
  }
  return 0;
}

}  // namespace tumblewood::platform
