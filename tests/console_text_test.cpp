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

// Each side of every edge of UTF-16: the last character of each UTF-8 length and the first of
// the next, the characters beside the surrogate halves, the first and last of each half.
TEST(ConsoleInputDecoder, EncodesEachEdgeOfTheRanges) {
  struct Case {
    std::u16string units;
    std::string bytes;
  } cases[] = {
      {u"\x7f", "\x7f"},
      {u"\x80", "\xc2\x80"},
      {u"\x7ff", "\xdf\xbf"},
      {u"\x800", "\xe0\xa0\x80"},
      {u"\xd7ff", "\xed\x9f\xbf"},
      {u"\xe000", "\xee\x80\x80"},
      {u"\xffff", "\xef\xbf\xbf"},
      {{0xd800, 0xdc00}, "\xf0\x90\x80\x80"},
      {{0xd800, 0xdfff}, "\xf0\x90\x8f\xbf"},
      {{0xdbff, 0xdc00}, "\xf4\x8f\xb0\x80"},
      {{0xdbff, 0xdfff}, "\xf4\x8f\xbf\xbf"},
      // Halves without a partner, at the ends of each half's range.
      {{0xdc00, 0xdfff}, "\ufffd\ufffd"},
      {{0xd800, u'a'}, "\ufffda"},
      {{0xdbff, 0xe000}, "\ufffd\xee\x80\x80"},
      {{0xd800, 0xdbff, 0xdfff}, "\ufffd\xf4\x8f\xbf\xbf"},
      // A first half at the end of a piece waits for the next.
      {{u'a', 0xdbff}, "a"},
  };
  for (const auto& [units, bytes] : cases) {
    EXPECT_EQ(decodeAll({units}), bytes) << static_cast<int>(units.front());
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

// Each side of every edge of UTF-8: each lead byte's range and the ranges of the bytes after
// it, where the overlong forms, the surrogate halves and the numbers past U+10FFFF begin.
TEST(ConsoleOutputEncoder, DecodesEachEdgeOfTheRanges) {
  struct Case {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      // Leads of one and two bytes, and bytes that cannot lead.
      {"\x7f", u"\x7f"},
      {"\x80", u"\ufffd"},
      {"\xbf", u"\ufffd"},
      {"\xc1\xbf", u"\ufffd\ufffd"},
      {"\xc2\x80", u"\x80"},
      {"\xdf\xbf", u"\x7ff"},
      // Three bytes: after E0 no overlong form, after ED no surrogate half.
      {"\xe0\x9f\xbf", u"\ufffd\ufffd\ufffd"},
      {"\xe0\xa0\x80", u"\x800"},
      {"\xe1\x80\x80", u"\x1000"},
      {"\xec\xbf\xbf", u"\xcfff"},
      {"\xed\x80\x80", u"\xd000"},
      {"\xed\x9f\xbf", u"\xd7ff"},
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
      {"\xee\x80\x80", u"\xe000"},
      {"\xef\xbf\xbf", u"\xffff"},
      // Four bytes: after F0 no overlong form, after F4 nothing past U+10FFFF.
      {"\xf0\x8f\xbf\xbf", u"\ufffd\ufffd\ufffd\ufffd"},
      {"\xf0\x90\x80\x80", u"\U00010000"},
      {"\xf1\x80\x80\x80", u"\U00040000"},
      {"\xf3\xbf\xbf\xbf", u"\U000fffff"},
      {"\xf4\x80\x80\x80", u"\U00100000"},
      {"\xf4\x8f\xbf\xbf", u"\U0010ffff"},
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
      {"\xf5\x80", u"\ufffd\ufffd"},
      {"\xff", u"\ufffd"},
      // The bytes that continue a character run from 80 to BF, in every place: a byte just
      // outside breaks the character off, and is read afresh.
      {"\xc3\x80\xc3\xbf", u"\xc0\xff"},
      {"\xc3\x7f\xc3\xc0", u"\ufffd\x7f\ufffd\ufffd"},
      {"\xc3\xc3\xa9", u"\ufffd\xe9"},
      {"\xe1\x7f\xe1\xc0", u"\ufffd\x7f\ufffd\ufffd"},
      {"\xe1\x80\x7f\xe1\xbf\xc0", u"\ufffd\x7f\ufffd\ufffd"},
      {"\xf1\x7f\xf1\xc0", u"\ufffd\x7f\ufffd\ufffd"},
      {"\xf1\x80\x7f\xf1\xbf\xc0", u"\ufffd\x7f\ufffd\ufffd"},
      {"\xf1\x80\x80\x7f\xf1\xbf\xbf\xc0", u"\ufffd\x7f\ufffd\ufffd"},
  };
  for (const auto& [bytes, units] : cases) {
    EXPECT_EQ(encodeAll({bytes}), units) << bytes;
  }
}

}  // namespace
}  // namespace tumblewood::platform
