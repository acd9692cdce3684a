#include "tool/import/kilometres.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenario {
namespace {

constexpr double kGrid = 50;

long OnGrid(double metres) {
  return static_cast<long>(std::llround(metres / kGrid)) *
         static_cast<long>(kGrid);
}

}  // namespace

std::optional<double> PositionOf(std::string_view value) {
  double scale = 1000;
  if (value.starts_with("mi:")) {
    value.remove_prefix(3);
    scale = 1609.344;
  }
  std::string text(value);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty() ||
      text.find_first_not_of("0123456789.-") != std::string::npos ||
      std::count(text.begin(), text.end(), '.') > 1) {
    return std::nullopt;
  }
  char* end = nullptr;
  const double km = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(km) ||
      std::abs(km) > 100000) {
    return std::nullopt;
  }
  return km * scale;
}

std::vector<KmReference> FitReferences(std::vector<Post> posts, size_t most) {
  std::sort(posts.begin(), posts.end(), [](const Post& a, const Post& b) {
    return a.progressive < b.progressive;
  });
  // One post of a place: the same post mapped on both tracks of a double
  // line reads the same where it stands, and says nothing of a direction.
  posts.erase(std::unique(posts.begin(), posts.end(),
                          [](const Post& a, const Post& b) {
                            return b.progressive - a.progressive < 50 &&
                                   std::abs(b.km - a.km) < 50;
                          }),
              posts.end());
  struct Run {
    size_t first, last;
    int sign;  // +1 rising, -1 falling
  };
  std::vector<Run> runs;
  const auto counts_on = [](const Post& a, const Post& b, int sign) {
    const double along = b.progressive - a.progressive;
    const double read = (b.km - a.km) * sign;
    return std::abs(read - along) <= std::max(100.0, 0.02 * along);
  };
  for (size_t i = 0; i < posts.size();) {
    size_t j = i;
    int sign = 0;
    if (i + 1 < posts.size()) {
      sign = counts_on(posts[i], posts[i + 1], 1)    ? 1
             : counts_on(posts[i], posts[i + 1], -1) ? -1
                                                     : 0;
    }
    if (sign != 0) {
      // A post that reads otherwise between two that go on (a parallel
      // line's, a typing slip) is passed over.
      size_t next = j + 1;
      while (next < posts.size()) {
        if (counts_on(posts[j], posts[next], sign)) {
          j = next++;
        } else if (next + 1 < posts.size() &&
                   counts_on(posts[j], posts[next + 1], sign)) {
          ++next;
        } else {
          break;
        }
      }
      runs.push_back({i, j, sign});
    }
    i = j + 1;
  }
  // The longest runs, then in their order along the path.
  std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
    return posts[a.last].progressive - posts[a.first].progressive >
           posts[b.last].progressive - posts[b.first].progressive;
  });
  if (runs.size() > most) runs.resize(most);
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.first < b.first; });
  std::vector<KmReference> references;
  for (const Run& run : runs) {
    // The offset that fits the run's posts best: their median.
    std::vector<double> offsets;
    for (size_t k = run.first; k <= run.last; ++k) {
      offsets.push_back(posts[k].km - run.sign * posts[k].progressive);
    }
    std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2,
                     offsets.end());
    const double offset = offsets[offsets.size() / 2];
    const long start = OnGrid(posts[run.first].progressive);
    references.push_back(
        {start, OnGrid(offset + run.sign * static_cast<double>(start)),
         run.sign < 0});
  }
  return references;
}

}  // namespace scenario
