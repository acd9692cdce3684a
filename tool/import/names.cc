#include "tool/import/names.h"

#include "base/windows_1252.h"

namespace scenario {
namespace {

// The Latin letters from U+0100 to U+017F as the plain letters they carry
// marks on ("Ł" is "L", "ő" is "o").
constexpr const char* kLatinExtendedA[] = {
    "A", "a", "A", "a", "A",  "a",  "C", "c", "C", "c", "C", "c",  "C",
    "c", "D", "d", "D", "d",  "E",  "e", "E", "e", "E", "e", "E",  "e",
    "E", "e", "G", "g", "G",  "g",  "G", "g", "G", "g", "H", "h",  "H",
    "h", "I", "i", "I", "i",  "I",  "i", "I", "i", "I", "i", "IJ", "ij",
    "J", "j", "K", "k", "k",  "L",  "l", "L", "l", "L", "l", "L",  "l",
    "L", "l", "N", "n", "N",  "n",  "N", "n", "n", "N", "n", "O",  "o",
    "O", "o", "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r",  "S",
    "s", "S", "s", "S", "s",  "S",  "s", "T", "t", "T", "t", "T",  "t",
    "U", "u", "U", "u", "U",  "u",  "U", "u", "U", "u", "U", "u",  "W",
    "w", "Y", "y", "Y", "Z",  "z",  "Z", "z", "Z", "z", "s",
};

// One UTF-8 character at `text[*i]`, advancing past it; U+FFFD for a byte
// that begins none.
char32_t Next(std::string_view text, size_t* i) {
  const size_t length = Utf8SequenceLength(text, *i);
  if (length == 0) {
    ++*i;
    return 0xFFFD;
  }
  const auto lead = static_cast<unsigned char>(text[*i]);
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    c = (c << 6) | (static_cast<unsigned char>(text[*i + k]) & 0x3F);
  }
  *i += length;
  return c;
}

// The plain letters for a character Windows-1252 lacks; "" for none.
std::string_view PlainLetters(char32_t c) {
  if (c >= 0x100 && c < 0x180) return kLatinExtendedA[c - 0x100];
  switch (c) {
    case 0x0218:
      return "S";  // Ș
    case 0x0219:
      return "s";
    case 0x021A:
      return "T";  // Ț
    case 0x021B:
      return "t";
    case 0x1E9E:
      return "SS";  // ẞ
    default:
      return "";
  }
}

}  // namespace

std::string NameInWindows1252(std::string_view utf8, std::string* changed) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const char32_t c = Next(utf8, &i);
    const std::string_view character = utf8.substr(start, i - start);
    const std::string encoded = ToWindows1252(character);
    if (encoded != "?" || c == '?') {
      out += encoded;
      continue;
    }
    const std::string_view plain = PlainLetters(c);
    out += plain.empty() ? "?" : std::string(plain);
    if (changed != nullptr) {
      if (!changed->empty()) *changed += ", ";
      *changed += std::string(character) + " " +
                  (plain.empty() ? "?" : std::string(plain));
    }
  }
  return out;
}

}  // namespace scenario
