/*
 * Converts text between the UTF-16 that a Windows console reads and writes and the UTF-8 the game
 * uses. Both converters keep state between calls, so a character split across two pieces comes out
 * whole: the decoder holds a waiting high half, and the encoder holds the bits read so far, how
 * many bytes are still due and the range the next one must fall in. Anything malformed comes out
 * as U+FFFD.
 */
#include "platform/console_text.h"

namespace tumblewood::platform {

namespace {

constexpr char16_t kEndOfInput = u'\x1a';  // Ctrl-Z
constexpr char32_t kReplacement = U'\xfffd';

// The UTF-16 surrogate ranges: a high half must be followed by a low half.
bool isHighHalf(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowHalf(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// The byte count follows the magnitude; for example, U+00E9 gives 0xC3 then 0xA9. Lone halves
// never reach here, because decode turns them into U+FFFD.
void appendUtf8(char32_t character, std::string& bytes) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (character < 0x80) {
    bytes.push_back(byte(character));
  } else if (character < 0x800) {
    bytes.push_back(byte(0xc0 | (character >> 6)));
    bytes.push_back(byte(0x80 | (character & 0x3f)));
  } else if (character < 0x10000) {
    bytes.push_back(byte(0xe0 | (character >> 12)));
    bytes.push_back(byte(0x80 | ((character >> 6) & 0x3f)));
    bytes.push_back(byte(0x80 | (character & 0x3f)));
  } else {
    bytes.push_back(byte(0xf0 | (character >> 18)));
    bytes.push_back(byte(0x80 | ((character >> 12) & 0x3f)));
    bytes.push_back(byte(0x80 | ((character >> 6) & 0x3f)));
    bytes.push_back(byte(0x80 | (character & 0x3f)));
  }
}

// For example, U+1F600 leaves 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
void appendUtf16(char32_t character, std::u16string& units) {
  if (character == U'\n') {
    units.append(u"\r\n");
  } else if (character < 0x10000) {
    units.push_back(static_cast<char16_t>(character));
  } else {
    const char32_t bits = character - 0x10000;
    units.push_back(static_cast<char16_t>(0xd800 | (bits >> 10)));
    units.push_back(static_cast<char16_t>(0xdc00 | (bits & 0x3ff)));
  }
}

}  // namespace

void ConsoleInputDecoder::decode(std::u16string_view units, std::string& bytes) {
  for (const char16_t unit : units) {
    // Once Ctrl-Z has come, the rest of this piece and every later piece are dropped.
    if (ended_) {
      return;
    }
    if (highHalf_ != 0) {
      const char16_t high = highHalf_;
      highHalf_ = 0;
      // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      if (isLowHalf(unit)) {
        appendUtf8(0x10000 + ((char32_t{high} - 0xd800) << 10) + (char32_t{unit} - 0xdc00), bytes);
        continue;
      }
      // A high half without its partner becomes U+FFFD, and the current unit is then handled on
      // its own below.
      appendUtf8(kReplacement, bytes);
    }
    if (isHighHalf(unit)) {
      highHalf_ = unit;
    } else if (isLowHalf(unit)) {
      appendUtf8(kReplacement, bytes);
    } else if (unit == kEndOfInput) {
      ended_ = true;
    } else if (unit != u'\r') {  // Enter gives CR LF; the game's lines end in "\n" alone
      appendUtf8(unit, bytes);
    }
  }
}

void ConsoleOutputEncoder::encode(std::string_view bytes, std::u16string& units) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (missing_ == 0) {
      begin(byte, units);
    } else if (byte >= lowest_ && byte <= highest_) {
      // Only the second byte has a narrowed range, so later bytes go back to 0x80 to 0xBF.
      character_ = (character_ << 6) | (byte & 0x3fU);
      lowest_ = 0x80;
      highest_ = 0xbf;
      if (--missing_ == 0) {
        appendUtf16(character_, units);
      }
    } else {
      // The sequence broke off: it shows as one U+FFFD, and this byte starts afresh.
      missing_ = 0;
      appendUtf16(kReplacement, units);
      begin(byte, units);
    }
  }
}

// Starts a character with its first byte. The ranges of the second byte leave out the
// overlong forms, the surrogate halves and whatever lies beyond U+10FFFF.
void ConsoleOutputEncoder::begin(unsigned char byte, std::u16string& units) {
  // Each new sequence starts with the full continuation range, unless the lead byte narrows it
  // below.
  lowest_ = 0x80;
  highest_ = 0xbf;
  if (byte < 0x80) {
    appendUtf16(byte, units);
  } else if (byte >= 0xc2 && byte <= 0xdf) {
    character_ = byte & 0x1fU;
    missing_ = 1;
  } else if (byte >= 0xe0 && byte <= 0xef) {
    character_ = byte & 0x0fU;
    missing_ = 2;
    // For example, E0 80 breaks off at the 80, which would be overlong, and ED A0 breaks off
    // because it would be a surrogate.
    lowest_ = byte == 0xe0 ? 0xa0 : 0x80;
    highest_ = byte == 0xed ? 0x9f : 0xbf;
  } else if (byte >= 0xf0 && byte <= 0xf4) {
    character_ = byte & 0x07U;
    missing_ = 3;
    lowest_ = byte == 0xf0 ? 0x90 : 0x80;
    highest_ = byte == 0xf4 ? 0x8f : 0xbf;
  } else {
    // C0, C1, F5 to FF and a stray continuation byte each give one U+FFFD.
    appendUtf16(kReplacement, units);
  }
}

}  // namespace tumblewood::platform
