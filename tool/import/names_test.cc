/*
 * Tests NameInWindows1252 on names kept whole, names whose marked letters become plain ones, and a
 * Cyrillic name turned to question marks, checking each result read back to UTF-8 and its list of
 * changes.
 */
#include "tool/import/names.h"

#include <gtest/gtest.h>

#include "base/windows_1252.h"

namespace scenario {
namespace {

TEST(NamesTest, NamesAsTheTextsHoldThem) {
  const struct {
    const char* utf8;
    const char* shown;  // read back from Windows-1252
    const char* changed;
  } cases[] = {
      {"Schaan-Vaduz", "Schaan-Vaduz", ""},
      {"Lauf (rechts Pegnitz)", "Lauf (rechts Pegnitz)", ""},
      {"Feldkirch Bahnhof – Süd", "Feldkirch Bahnhof – Süd", ""},
      {"Łódź Kaliska", "Lódz Kaliska", "Ł L, ź z"},
      {"Brașov", "Brasov", "ș s"},
      {"Győr", "Gyor", "ő o"},
      {"Œuilly", "Œuilly", ""},
      {"Москва", "??????", "М ?, о ?, с ?, к ?, в ?, а ?"},
  };
  for (const auto& c : cases) {
    std::string changed;
    const std::string name = NameInWindows1252(c.utf8, &changed);
    // Read back to UTF-8, so letters the code page has ("ü", "–", "Œ") compare equal to the input.
    EXPECT_EQ(FromWindows1252(name), c.shown) << c.utf8;
    EXPECT_EQ(changed, c.changed) << c.utf8;
  }
}

}  // namespace
}  // namespace scenario
