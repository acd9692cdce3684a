#ifndef COMPILER_MISREAD_NUMBERS_H_
#define COMPILER_MISREAD_NUMBERS_H_

#include <string>
#include <string_view>

#include "model/scenario.h"

namespace scenario {

// Numbers an author writes another way than the reading takes them.

// The first character of `text` that only looks like a digit, a sign or a
// blank (a dash, a minus sign, a no-break or thin space, a full-width
// digit), in Windows-1252 or UTF-8, as "U+2013 EN DASH"; "" for none.
std::string LookalikeIn(std::string_view text);

// Why `item`, found where a number was wanted, is none, when it is a
// number written another way: a unit after one (`after_number`: the item
// follows a number on its line, parted by blanks alone), a time in one
// field, a character that only looks like part of a number. `found` says
// what: the unit, the time, the character's name.
struct Misreading {
  ErrorSite::Misread kind = ErrorSite::Misread::kNone;
  std::string found;
};
Misreading WhyNotANumber(std::string_view item, bool after_number);

}  // namespace scenario

#endif  // COMPILER_MISREAD_NUMBERS_H_
