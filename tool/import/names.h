#ifndef TOOL_IMPORT_NAMES_H_
#define TOOL_IMPORT_NAMES_H_

#include <string>
#include <string_view>

namespace scenario {

// A name from OpenStreetMap (UTF-8) as the texts hold it, in
// Windows-1252: a letter the code page lacks becomes the plain letter it
// carries marks on ("Łódź" is "Lódz"), anything else "?". `changed`, when
// given, is told each character changed, "Ł L, ź z", for the summary.
std::string NameInWindows1252(std::string_view utf8,
                              std::string* changed = nullptr);

}  // namespace scenario

#endif  // TOOL_IMPORT_NAMES_H_
