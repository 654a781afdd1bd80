/*
 * Pins down how text in Windows-1252, UTF-8 or UTF-16 becomes Windows-1252, and how it goes back
 * out as UTF-8. Whole lists go through decoded, decode_list and detect_encoding, driven by two
 * tables of raw bytes and expected results. Input that arrives a byte at a time goes through
 * Utf8Source, and output through Utf8Sink, whose bytes are then read back through Utf8Source to
 * close the circle. The tests share only constants, so they can run in any order.
 */
#include "codec/encoding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory.hpp"

namespace {

// The UTF-8 form of every Windows-1252 byte of text, as an editor saves it.
std::string utf8(const std::string& text) {
  return utf8_of_cp1252(text);
}

// Characters as UTF-16 units, little- or big-endian.
std::string utf16(std::u16string units, bool le) {
  std::string s;
  // Units are written one by one with no pairing, so a lone surrogate passes through as it is.
  // U+00F9 becomes F9 00 in little-endian and 00 F9 in big-endian. No BOM is added: callers put it
  // in front.
  for (char16_t u : units) {
    char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    s += le ? lo : hi;
    s += le ? hi : lo;
  }
  return s;
}

// Has to stay above kCases, whose rows copy it while they are built: such objects in one file are
// initialised in the order they are defined.
const std::string k64KB(65536, 'a');  // past what a smaller look would see

struct Case {
  const char* what;
  std::string in, out;
};

// A literal is split where a hex digit follows a \x escape, or the escape would swallow it, as
// \xBF would the C of Cant. Input with a zero byte inside needs an explicit length, since a plain
// literal ends at the first zero: FF FE 61 00 62 is five bytes, an 'a' and half a unit, hence
// "a?". Without a BOM one ill-formed sequence makes the whole text Windows-1252, so even a good C3
// A0 stays two bytes; after a UTF-8 BOM only the ill-formed bytes are kept and C3 A0 still becomes
// E0.
const Case kCases[] = {
    {"empty file", "", ""},
    {"ASCII only", "Genova - Roma\r\n", "Genova - Roma\r\n"},
    {"Windows-1252 accents", "Cant\xF9 - Citt\xE0\r\n", "Cant\xF9 - Citt\xE0\r\n"},
    {"Windows-1252 that starts like UTF-8 and is not", "Citt\xC3\xA0 Cant\xF9",
     "Citt\xC3\xA0 Cant\xF9"},
    {"UTF-8 accents", "Cant\xC3\xB9 - Citt\xC3\xA0\r\n", "Cant\xF9 - Citt\xE0\r\n"},
    {"UTF-8 with BOM",
     "\xEF\xBB\xBF"
     "Cant\xC3\xB9",
     "Cant\xF9"},
    {"UTF-8 BOM, ASCII only", "\xEF\xBB\xBFRoma\r\n", "Roma\r\n"},
    {"UTF-8 BOM and nothing else", "\xEF\xBB\xBF", ""},
    {"UTF-16 LE accents", "\xFF\xFE" + utf16(u"Cant\u00F9\r\n", true), "Cant\xF9\r\n"},
    {"UTF-16 BE accents", "\xFE\xFF" + utf16(u"Citt\u00E0", false), "Citt\xE0"},
    {"UTF-16 LE, ASCII only", "\xFF\xFE" + utf16(u"Roma", true), "Roma"},
    {"UTF-16 LE BOM and nothing else", "\xFF\xFE", ""},
    {"UTF-16 BE BOM and nothing else", "\xFE\xFF", ""},
    {"the five undefined bytes", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
     "\x81\x8D\x8F\x90\x9D"},
    {"C1 controls Windows-1252 lacks", "\xC2\x80\xC2\x9F", "??"},
    {"Windows-1252 characters of 0x80-0x9F", "\xE2\x82\xAC\xE2\x80\x93\xC5\xB8\xE2\x84\xA2",
     "\x80\x96\x9F\x99"},
    {"characters outside Windows-1252, one '?' each", "\xC5\x81\xC3\xB3\xD0\x96\xF0\x9F\x98\x80.",
     "?\xF3??."},
    {"U+FEFF inside the text",
     "a\xEF\xBB\xBF"
     "b\xC3\xA0",
     "a?b\xE0"},
    {"UTF-16 characters outside, a pair included",
     "\xFF\xFE" + utf16(u"\u0141\U0001F600\uFEFFx", true), "???x"},
    {"UTF-16 lone surrogates", "\xFE\xFF" + utf16({0xD83D, 'a', 0xDE00, 'b', 0xDBFF}, false),
     "?a?b?"},
    {"UTF-16 odd last byte",
     std::string("\xFF\xFE"
                 "a\0b",
                 5),
     "a?"},
    {"UTF-16 high surrogate, then an odd byte", "\xFF\xFE\x3D\xD8x", "??"},
    {"ill-formed UTF-8 after a BOM, each byte kept",
     "\xEF\xBB\xBF\xF9 \xC3( \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xC3\xA0\xE2\x82",
     "\xF9 \xC3( \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE0\xE2\x82"},
    {"overlong form without BOM: Windows-1252", "\xC0\xAF\xC3\xA0", "\xC0\xAF\xC3\xA0"},
    {"surrogate in UTF-8 without BOM: Windows-1252", "\xED\xA0\x80", "\xED\xA0\x80"},
    {"past U+10FFFF without BOM: Windows-1252", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
    {"a sequence cut by the end of a short file: Windows-1252", "Citt\xC3", "Citt\xC3"},
    {"a sequence cut by the end of a long file: Windows-1252", k64KB + "\xC3\xA0" + "Citt\xC3",
     k64KB + "\xC3\xA0" + "Citt\xC3"},
    {"first non-ASCII byte past 64 KB", k64KB + "Cant\xC3\xB9", k64KB + "Cant\xF9"},
    {"UTF-8 at the start, ill-formed past 64 KB: Windows-1252", "\xC3\xA0" + k64KB + "\xF9\xC3\xB9",
     "\xC3\xA0" + k64KB + "\xF9\xC3\xB9"},
};

// The whole list decides its encoding, however its bytes arrive.
TEST(DecodeList, TurnsEachEncodingIntoWindows1252) {
  for (const Case& c : kCases)
    for (long chunk : {4096L, 1L, 3L}) {
      EXPECT_EQ(decoded(c.in, chunk), c.out) << c.what << ", chunks of " << chunk;
      size_t bom = 0;
      const auto* p = reinterpret_cast<const unsigned char*>(c.in.data());
      // Leaves out the rows that start with a BOM and those of three bytes or fewer. For the rest
      // the expected encoding follows from the table: output equal to input means cp1252, which
      // includes plain ASCII, and any difference means utf8.
      if (c.in.size() > 3 && c.in[0] != '\xFF' && c.in[0] != '\xFE' && c.in[0] != '\xEF') {
        EXPECT_EQ(detect_encoding(p, c.in.size(), bom),
                  c.out == c.in ? Encoding::cp1252 : Encoding::utf8)
            << c.what;
      }
    }
}

struct LackingCase {
  const char* what;
  std::string in;
  std::vector<std::pair<size_t, char32_t>> lacking;  // each '?' made: its place, its character
};

// Places count bytes of the output, not of the input. In the row with a literal '?', C3 A0 gives
// byte 0, the literal '?' is byte 1 and the space byte 2, so C5 81 is reported at 3. The '?' made
// of an odd last byte stands for no character and is not listed.
const LackingCase kLackingCases[] = {
    {"Windows-1252: none", "Team ? - Cant\xF9", {}},
    {"UTF-8 that Windows-1252 holds: none", "Cant\xC3\xB9 ? \xE2\x82\xAC", {}},
    {"UTF-8, after accents and a literal '?'",
     "\xC3\xA0? \xC5\x81\xC3\xB3"
     "d\xC5\xBA \xF0\x9F\x98\x80",
     {{3, 0x141}, {6, 0x17A}, {8, 0x1F600}}},
    {"UTF-8 after a BOM, C1 controls",
     "\xEF\xBB\xBF"
     "a\xC2\x80",
     {{1, 0x80}}},
    {"UTF-16 LE, a pair and a literal '?'",
     "\xFF\xFE" + utf16(u"?\u0150\U0001F600\u00E0", true),
     {{1, 0x150}, {2, 0x1F600}}},
    {"UTF-16 BE lone surrogates, as themselves",
     "\xFE\xFF" + utf16({0xD83D, 'a', 0xDE00}, false),
     {{0, 0xD83D}, {2, 0xDE00}}},
    {"UTF-16 odd last byte: not a character",
     std::string("\xFF\xFE"
                 "a\0b",
                 5),
     {}},
};

// Where the decoder made '?' of a character Windows-1252 lacks, never of a '?' of the list's own.
TEST(DecodeList, TellsEachCharacterWindows1252Lacks) {
  for (const LackingCase& c : kLackingCases) {
    // A copy, because decode_list writes its result over the bytes it is given; only the first n
    // count afterwards.
    std::string bytes = c.in;
    std::vector<Lacking> lacking;
    const size_t n = decode_list(bytes.data(), bytes.size(), &lacking);
    std::vector<std::pair<size_t, char32_t>> got;
    for (const Lacking& l : lacking) {
      got.emplace_back(l.at, l.code);
      // The bound is tested first, so a place beyond the output fails the check instead of being
      // used as an index.
      EXPECT_TRUE(l.at < n && bytes[l.at] == '?') << c.what << ", at " << l.at;
    }
    EXPECT_EQ(got, c.lacking) << c.what;
  }
}

TEST(DecodeList, EveryByteComesBackFromUtf8AndUtf16) {
  std::string all;
  std::u16string units;
  for (int b = 1; b < 256; ++b) {
    all += static_cast<char>(b);
    // The cast loses nothing, as each Windows-1252 character fits in one UTF-16 unit.
    units += static_cast<char16_t>(from_cp1252(static_cast<unsigned char>(b)));
  }
  EXPECT_EQ(decoded(utf8(all)), all);
  EXPECT_EQ(decoded("\xEF\xBB\xBF" + utf8(all), 1), all);
  // An odd chunk such as 7 makes some reads end in the middle of a two-byte unit.
  EXPECT_EQ(decoded("\xFF\xFE" + utf16(units, true), 7), all);
  EXPECT_EQ(decoded("\xFE\xFF" + utf16(units, false), 1), all);
}

// The ASCII around a character is skipped many bytes at a time: wherever in a stretch of ASCII a
// sequence, or a byte that starts none, falls, and however far from the end, it is seen.
TEST(DecodeList, SeesABytePastAsciiWhereverItFalls) {
  for (size_t before = 0; before < 72; ++before)
    for (size_t after : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 40u}) {
      const std::string a(before, 'a'), b(after, 'b');
      EXPECT_EQ(decoded(a + "\xC3\xB9" + b), a + "\xF9" + b) << before << " then " << after;
      EXPECT_EQ(decoded(a + "\xE2\x82\xAC" + b), a + "\x80" + b) << before << " then " << after;
      // A missed F9 would show at the front: the text would pass for UTF-8 and the leading C3 A0
      // would shrink to E0.
      EXPECT_EQ(decoded("\xC3\xA0" + a + "\xF9" + b), "\xC3\xA0" + a + "\xF9" + b)
          << "ill-formed at " << before << " then " << after;
    }
}

// Serves one byte at a time and counts them, to see how far ahead the reader asked.
class Typed final : public Source {
 public:
  explicit Typed(std::string bytes) : bytes_(std::move(bytes)) {}
  // Ignores the length offered, so the caller must have room for at least one byte. A value of 0
  // marks the end, and repeats on further calls.
  Result<long> fill(char* buf, long) override {
    if (served == bytes_.size()) return {0, 0};
    buf[0] = bytes_[served++];
    return {1, 0};
  }
  size_t served = 0;

 private:
  std::string bytes_;
};

TEST(Utf8Source, ReadsTypedCharactersAsWindows1252WithoutReadingAhead) {
  // C3 must wait for the next byte, so served jumps from 4 to 6 at the accent. When '(' follows C3
  // instead, both bytes have been taken and come out in two calls, hence 2, 2; F9 starts no
  // sequence and comes out at once.
  const struct {
    std::string typed, read;
    std::vector<size_t> served;  // bytes taken from the terminal once each byte is read
  } cases[] = {
      {"Cant\xC3\xB9\n", "Cant\xF9\n", {1, 2, 3, 4, 6, 7}},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80\xC5\x81", "\x80??", {3, 7, 9}},
      {"\xC3(\xF9\xC3", "\xC3(\xF9\xC3", {2, 2, 3, 4}},
      {"\xE2\x82x", "\xE2\x82x", {3, 3, 3}},
  };
  for (const auto& c : cases) {
    Typed raw(c.typed);
    Utf8Source src(raw);
    std::string read;
    std::vector<size_t> served;
    char buf[4096];
    for (long n; (n = src.fill(buf, sizeof buf).value) > 0;) {
      read.append(buf, static_cast<size_t>(n));
      // One entry per call, so the expected lists also require a single byte from each fill,
      // however large the buffer.
      served.push_back(raw.served);
    }
    EXPECT_EQ(read, c.read) << c.typed;
    EXPECT_EQ(served, c.served) << c.typed;
  }
}

TEST(Utf8Sink, WritesEveryByteAsUtf8AndKeepsErrors) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  MemorySink terminal;
  Utf8Sink sink(terminal);
  std::string text = all + std::string(1000, '\xE8');
  // Stops the test on failure, because the substr calls below need a long enough output.
  ASSERT_EQ(sink.write(text.data(), static_cast<long>(text.size())), 0);
  // Bytes below 0x80 take one byte each, so 0x7F sits at offset 0x7F; then come three bytes for
  // 0x80 and two for 0x81, six in all.
  EXPECT_EQ(terminal.bytes.substr(0x7F, 6), "\x7F\xE2\x82\xAC\xC2\x81") << "euro sign, U+0081";
  EXPECT_EQ(terminal.bytes.substr(terminal.bytes.size() - 4), "\xC3\xA8\xC3\xA8");
  Typed back(terminal.bytes);
  Utf8Source src(back);
  std::string read;
  char buf[1];
  while (src.fill(buf, 1).value > 0) read += buf[0];
  EXPECT_EQ(read, text) << "every byte comes back";

  MemorySink full(3);
  Utf8Sink failing(full);
  // Two bytes of text become four of UTF-8, more than the 3 the sink was given, and its error must
  // come back unchanged.
  EXPECT_EQ(failing.write("\xE8\xE8", 2), ENOSPC);
}

}  // namespace
