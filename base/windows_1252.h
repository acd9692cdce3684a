#ifndef BASE_WINDOWS_1252_H_
#define BASE_WINDOWS_1252_H_

#include <string>
#include <string_view>

namespace scenario {

// The program's texts are held as UTF-8 in the code and written as the
// single-byte Windows-1252 text that the simulator's users read ("à" is E0).
// A character the code page lacks becomes "?".
std::string ToWindows1252(std::string_view utf8);

// The UTF-8 of single-byte Windows-1252 text; the five bytes the code page
// leaves unassigned become "?".
std::string FromWindows1252(std::string_view bytes);

// A Windows-1252 character in lower case, as the code page pairs its
// letters: the ASCII capitals, the accented ones from C0 to DE (but D7, the
// multiplication sign) and Š, Œ, Ž, Ÿ. Any other byte is itself.
char ToLowerWindows1252(char c);

// The length of the well-formed UTF-8 sequence that starts at `text[i]`,
// or 0 when none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// Whether bytes read as single-byte Windows-1252 text: none of the five
// bytes the code page leaves unassigned, and no multi-byte UTF-8 sequence,
// which would show as two or more wrong characters.
bool IsWindows1252Text(std::string_view bytes);

// Whether a text is well-formed UTF-8 with characters beyond ASCII: a name
// typed on a UTF-8 terminal, which the simulator would misread.
bool IsUtf8BeyondAscii(std::string_view text);

// A text of a package or a source text as its reader sees it, in UTF-8:
// the record bank holds Windows-1252, one byte a character. A control
// character is written as a terminal echoes it ("^[" for ESC), so that a
// name never reaches a terminal as a command to it.
inline std::string Shown(std::string_view windows_1252) {
  std::string out;
  for (const char c : FromWindows1252(windows_1252)) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

// A UTF-8 text from a file (a name of a map, a stock file's words) as a
// terminal may show it: a control character echoed ("^[" for ESC), one of
// the C1 range and a byte of no UTF-8 character as "?".
std::string ShownUtf8(std::string_view utf8);

// The name of the wide encoding a text was saved in, by its byte order
// mark or its zero bytes ("UTF-16 LE", "UTF-32 BE", ...); "" for a text of
// single bytes, as the reading takes.
std::string_view WideEncodingOf(std::string_view bytes);

}  // namespace scenario

#endif  // BASE_WINDOWS_1252_H_
