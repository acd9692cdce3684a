#ifndef TOOL_IMPORT_KILOMETRES_H_
#define TOOL_IMPORT_KILOMETRES_H_

#include <optional>
#include <string_view>
#include <vector>

namespace scenario {

// A kilometre post passed along a path: where, and what it reads, metres.
struct Post {
  double progressive = 0;
  double km = 0;
};

// A kilometric reference as a route text writes it: from `start` the posts
// read `km` there, falling along the route where `falling`; both on the
// 50 m grid.
struct KmReference {
  long start = 0;
  long km = 0;
  bool falling = false;
};

// The references that fit the posts: runs of posts that count a metre a
// metre (within 2 per cent or 100 m), one way or the other, each a
// reference from its first post, the line's breaks in counting starting
// new ones; the `most` longest runs, in order along the path.
std::vector<KmReference> FitReferences(std::vector<Post> posts,
                                       size_t most = 3);

// A `railway:position` value ("12.4", "12,400", "mi:3.2") in metres;
// none for what is no kilometre.
std::optional<double> PositionOf(std::string_view value);

}  // namespace scenario

#endif  // TOOL_IMPORT_KILOMETRES_H_
