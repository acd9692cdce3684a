/*
 * Tells why an item read where a number was wanted is not one, by three tests in a fixed order: a
 * character that only looks like a digit, sign or blank, then a time written in one field, then a
 * unit after the number. LookalikeIn scans byte by byte and reports the first match by position.
 * WhyNotANumber runs it first, so a lookalike anywhere in the item outranks the other two causes.
 * An empty Misreading means none of the three applies.
 */
#include "compiler/misread_numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace scenario {
namespace {

// Characters that pass for a digit, a sign or a blank, by their bytes in
// Windows-1252 (one byte) or UTF-8.
constexpr struct {
  std::string_view bytes;
  std::string_view name;
} kLookalikes[] = {
    {"\xE2\x80\x93", "U+2013 EN DASH"},
    {"\xE2\x80\x94", "U+2014 EM DASH"},
    {"\xE2\x88\x92", "U+2212 MINUS SIGN"},
    {"\xE2\x80\x90", "U+2010 HYPHEN"},
    {"\xE2\x80\x91", "U+2011 NON-BREAKING HYPHEN"},
    {"\xC2\xA0", "U+00A0 NO-BREAK SPACE"},
    {"\xE2\x80\x89", "U+2009 THIN SPACE"},
    {"\xE2\x80\xAF", "U+202F NARROW NO-BREAK SPACE"},
    {"\xEF\xBC\x8B", "U+FF0B FULLWIDTH PLUS SIGN"},
    {"\xEF\xBC\x8D", "U+FF0D FULLWIDTH HYPHEN-MINUS"},
    {"\x96", "U+2013 EN DASH"},
    {"\x97", "U+2014 EM DASH"},
    {"\xA0", "U+00A0 NO-BREAK SPACE"},
    {"\xAD", "U+00AD SOFT HYPHEN"},
};
// The name of a full-width digit is built in LookalikeIn from its last byte, not listed in
// kLookalikes.
constexpr std::string_view kFullwidthDigits = "\xEF\xBC";  // then 90 to 99
// Indexed by the last byte minus 0x90, so the ten names must stay in digit order.
constexpr std::string_view kDigitNames[] = {"ZERO",  "ONE",  "TWO", "THREE",
                                            "FOUR",  "FIVE", "SIX", "SEVEN",
                                            "EIGHT", "NINE"};

// Units authors write after a number.
constexpr std::string_view kUnits[] = {
    "km/h", "kmh",       "km", "m",   "mt",  "metri", "\x89", "\xE2\x80\xB0",
    "%",    "per mille", "s",  "sec", "min", "h",     "ore"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

// The whole rest of the item must equal a unit, ignoring case; a trailing blank or extra text
// makes it no unit.
bool IsUnit(std::string_view text) {
  const std::string lower = Lower(text);
  return std::find(std::begin(kUnits), std::end(kUnits), lower) !=
         std::end(kUnits);
}

}  // namespace

std::string LookalikeIn(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kFullwidthDigits) && rest.size() >= 3) {
      const auto last = static_cast<unsigned char>(rest[2]);
      if (last >= 0x90 && last <= 0x99) {
        char code[8];
        // For example, a last byte of 0x93 gives 0x13, so the name is "U+FF13 FULLWIDTH DIGIT
        // THREE".
        std::snprintf(code, sizeof code, "U+FF%02X", last - 0x90 + 0x10);
        return std::string(code) + " FULLWIDTH DIGIT " +
               std::string(kDigitNames[last - 0x90]);
      }
    }
    // Full-width sequences whose last byte falls outside 0x90 to 0x99, such as the plus and
    // hyphen-minus, fall through to this table.
    for (const auto& lookalike : kLookalikes) {
      if (rest.starts_with(lookalike.bytes)) {
        return std::string(lookalike.name);
      }
    }
    // A UTF-8 sequence is passed whole, so that its later bytes are not
    // taken for Windows-1252 characters.
    const auto lead = static_cast<unsigned char>(text[i]);
    // Only a complete, well-formed sequence is skipped; a stray lead byte leaves the next bytes to
    // be tested one by one.
    if (lead >= 0xC2 && lead <= 0xF4) {
      const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      bool sequence = i + length <= text.size();
      for (size_t k = 1; sequence && k < length; ++k) {
        sequence = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      }
      if (sequence) i += length - 1;
    }
  }
  return "";
}

Misreading WhyNotANumber(std::string_view item, bool after_number) {
  if (std::string name = LookalikeIn(item); !name.empty()) {
    return {ErrorSite::Misread::kLookalike, std::move(name)};
  }
  size_t digits = 0;
  // A sign is stepped over but is not a digit, so "-" alone or "-km" leaves number_first false.
  if (!item.empty() && (item[0] == '-' || item[0] == '+')) digits = 1;
  const size_t first = digits;
  while (digits < item.size() && IsDigit(item[digits])) ++digits;
  const bool number_first = digits > first;
  // "7:30:00", "7.22": hours and minutes, and seconds, in one field.
  if (number_first && digits < item.size() &&
      (item[digits] == ':' || item[digits] == '.') &&
      std::all_of(item.begin() + static_cast<std::ptrdiff_t>(digits),
                  item.end(),
                  [](char c) { return IsDigit(c) || c == ':' || c == '.'; })) {
    return {ErrorSite::Misread::kClock, std::string(item)};
  }
  // "12km", "30km/h"; or "km/h" after "30 ".
  std::string_view unit = item.substr(digits);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  // Leading blanks were stripped, so "30 km" yields the unit "km"; a bare "km" counts only when
  // after_number is set.
  if ((number_first || after_number) && !unit.empty() && IsUnit(unit)) {
    return {ErrorSite::Misread::kUnit, std::string(unit)};
  }
  // Kind kNone with nothing found: the item is not a number written another way.
  return {};
}

}  // namespace scenario
