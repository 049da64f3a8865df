#include "platform/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumblewood::platform {
namespace {

// Names in several scripts, one with a character outside the first plane, as the game reads
// and writes them, and as a console line in UTF-16.
constexpr char kNames[] =
    "Zo\u00eb \u014ckuma \u041c\u0435\u0434\u0432\u0435\u0434\u044c \u718a "
    "\U0001f43b Bj\u00f6rn-\u00c5ke\n";
constexpr char16_t kConsoleNames[] =
    u"Zo\u00eb \u014ckuma \u041c\u0435\u0434\u0432\u0435\u0434\u044c \u718a \U0001f43b "
    u"Bj\u00f6rn-\u00c5ke\r\n";

std::string decodeAll(const std::vector<std::u16string>& pieces, bool* ended = nullptr) {
  ConsoleInputDecoder decoder;
  std::string bytes;
  for (const auto& piece : pieces) {
    decoder.decode(piece, bytes);
  }
  if (ended != nullptr) {
    *ended = decoder.ended();
  }
  return bytes;
}

std::u16string encodeAll(const std::vector<std::string>& pieces) {
  ConsoleOutputEncoder encoder;
  std::u16string units;
  for (const auto& piece : pieces) {
    encoder.encode(piece, units);
  }
  return units;
}

TEST(ConsoleInputDecoder, HandsOverTypedLinesAsUtf8) {
  struct Case {
    std::vector<std::u16string> pieces;
    std::string bytes;
    bool ended;
  } cases[] = {
      {{kConsoleNames}, kNames, false},
      // A pair's halves in separate reads, and halves without a partner.
      {{u"a\xd83d", u"\xdc3b\r\n"}, "a\U0001f43b\n", false},
      {{u"a\xdc3b b\xd83d c\xd83d", u"\xd83d\xdc3b"}, "a\ufffd b\ufffd c\ufffd\U0001f43b", false},
      // Ctrl-Z then Enter ends the input; what was typed before it on its line still counts.
      {{u"\x1a\r\n", u"5\r\n"}, "", true},
      {{u"6\r\n",
        u"1 2\x1a"
        u"3\r\n",
        u"4\r\n"},
       "6\n1 2",
       true},
  };
  for (const auto& [pieces, bytes, ended] : cases) {
    bool decoderEnded = false;
    EXPECT_EQ(decodeAll(pieces, &decoderEnded), bytes);
    EXPECT_EQ(decoderEnded, ended) << bytes;
  }
}

TEST(ConsoleOutputEncoder, JoinsTextCutAnywhere) {
  const std::string text = kNames;
  EXPECT_EQ(encodeAll({text}), kConsoleNames);
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    EXPECT_EQ(encodeAll({text.substr(0, cut), "", text.substr(cut)}), kConsoleNames) << cut;
  }
}

TEST(ConsoleOutputEncoder, ShowsBrokenUtf8AsReplacementCharacters) {
  struct Case {
    std::vector<std::string> pieces;
    std::u16string units;
  } cases[] = {
      {{"a\xff"
        "b\x80"
        "c\xfe"},
       u"a\ufffdb\ufffdc\ufffd"},
      // A sequence cut short is one U+FFFD, and the byte that broke it is read afresh.
      {{"Zo\xc3", ". Hi\n"}, u"Zo\ufffd. Hi\r\n"},
      {{"\xe7\x86", "\xc3\xab"}, u"\ufffd\u00eb"},
      {{"\xf0\x9f\x90", "x"}, u"\ufffdx"},
      // Overlong forms, encoded surrogate halves and numbers past U+10FFFF.
      {{"\xc0\xaf \xe0\x80\xaf"}, u"\ufffd\ufffd \ufffd\ufffd\ufffd"},
      {{"\xed\xa0\x80"}, u"\ufffd\ufffd\ufffd"},
      {{"\xf4\x90\x80\x80 \xf5\x80"}, u"\ufffd\ufffd\ufffd\ufffd \ufffd\ufffd"},
      // The largest of each length is fine.
      {{"\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"}, u"\x7f\u07ff\uffff\U0010ffff"},
  };
  for (const auto& [pieces, units] : cases) {
    EXPECT_EQ(encodeAll(pieces), units) << pieces.front();
  }
}

}  // namespace
}  // namespace tumblewood::platform
