#pragma once

// The text that passes between the game and a Windows console. The console speaks UTF-16,
// a piece at a time; the game reads and writes UTF-8 with lines that end in "\n", as it does
// everywhere else. Plain logic, so that every system's tests can check it.

#include <string>
#include <string_view>

namespace tumblewood::platform {

// What the player types, as the game reads it.
class ConsoleInputDecoder {
 public:
  // Appends `units` to `bytes` as UTF-8. Enter's CR LF becomes "\n". A character typed as two
  // halves that arrive in separate pieces comes through whole; a half without its partner
  // becomes U+FFFD. Ctrl-Z ends the input: what was typed before it counts, the rest not.
  void decode(std::u16string_view units, std::string& bytes);

  // True once Ctrl-Z has ended the input.
  [[nodiscard]] bool ended() const { return ended_; }

 private:
  char16_t highHalf_ = 0;  // the first half of a pair, waiting for the second
  bool ended_ = false;
};

// What the game writes, as the console shows it.
class ConsoleOutputEncoder {
 public:
  // Appends `bytes` to `units` as UTF-16, each "\n" as CR LF. A UTF-8 sequence cut at the end
  // of one piece is joined with its rest from the next; bytes that are not UTF-8 show as
  // U+FFFD, one for each broken sequence, and the text goes on.
  void encode(std::string_view bytes, std::u16string& units);

 private:
  void begin(unsigned char byte, std::u16string& units);

  char32_t character_ = 0;    // the bits of the sequence read so far
  int missing_ = 0;           // its bytes still to come
  unsigned char lowest_ = 0;  // the range its next byte must be in
  unsigned char highest_ = 0;
};

}  // namespace tumblewood::platform
