#include "tool/import/kilometres.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(KilometresTest, PositionValues) {
  const struct {
    const char* text;
    std::optional<double> metres;
  } cases[] = {
      {"12.4", 12400},        {"12,400", 12400},  {"0", 0},
      {"-0.3", -300},         {"mi:2", 3218.688}, {"12.4.5", std::nullopt},
      {"km 3", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    const std::optional<double> m = PositionOf(c.text);
    ASSERT_EQ(m.has_value(), c.metres.has_value()) << c.text;
    if (m) {
      EXPECT_NEAR(*m, *c.metres, 1e-6) << c.text;
    }
  }
}

// Posts every 200 m counting down from km 65.3 with a few metres of
// mapping error, a break where the line's counting starts again at 12.0
// and rises, and a stray post of a parallel line: two references, each
// from its first post, the stray one left out. Posts doubled on two tracks
// count once.
TEST(KilometresTest, ReferencesFitThePosts) {
  std::vector<Post> posts;
  for (int k = 0; k < 20; ++k) {
    posts.push_back({1000.0 + 200 * k + (k % 3) * 7, 65300.0 - 200 * k});
  }
  for (int k = 0; k < 10; ++k) {
    posts.push_back({6000.0 + 200 * k - (k % 2) * 9, 12000.0 + 200 * k});
  }
  posts.push_back({3333, 187400});
  const std::vector<KmReference> refs = FitReferences(posts);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0].start, 1000);
  EXPECT_TRUE(refs[0].falling);
  EXPECT_NEAR(refs[0].km, 65300, 50);
  EXPECT_EQ(refs[1].start, 6000);
  EXPECT_FALSE(refs[1].falling);
  EXPECT_NEAR(refs[1].km, 12000, 50);
  for (const KmReference& r : refs) {
    EXPECT_EQ(r.start % 50, 0);
    EXPECT_EQ(r.km % 50, 0);
  }
  EXPECT_TRUE(FitReferences({}).empty());

  // The same posts mapped on both tracks of a double line, a few metres
  // apart where they are projected: still the one falling reference.
  std::vector<Post> both;
  for (int k = 0; k < 6; ++k) {
    both.push_back({1000.0 + 1000 * k, 18200.0 - 1000 * k});
    both.push_back({1004.0 + 1000 * k, 18200.0 - 1000 * k});
  }
  const std::vector<KmReference> one = FitReferences(both);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0].falling);
  EXPECT_EQ(one[0].start, 1000);
}

}  // namespace
}  // namespace scenario
