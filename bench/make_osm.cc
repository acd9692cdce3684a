// make_osm: writes a large OpenStreetMap file for the import's benchmark,
// a country's worth of buildings with a railway network inside it.
//   make_osm OUT.osm.pbf [MILLION_NODES]
// The network: 20 lines of 100 km, a node every 25 m, in ways of 2 km
// tagged as rail with their speeds and line number; on the first line 21
// stations (a stop position on the track and a station node beside it),
// a main signal and a kilometre post every kilometre, a level crossing
// every two, and its route relation (id 1); the posts read the metres
// along the generating curve, which the track's length outgrows by 4 per
// cent. Around it, buildings: closed
// ways of four corners, as many as fill the nodes asked for (default 20
// million).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <osmium/builder/attr.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/writer.hpp>
#include <string>
#include <vector>

namespace {

using namespace osmium::builder::attr;  // NOLINT: the builders' own idiom

constexpr int kLines = 20;
constexpr double kLineMetres = 100000;
constexpr double kSpacing = 25;
constexpr int kNodesPerWay = 80;
constexpr double kMetresPerDegree = 111195;

struct Output {
  osmium::io::Writer& writer;
  osmium::memory::Buffer buffer{1 << 24,
                                osmium::memory::Buffer::auto_grow::yes};
  void MaybeFlush() {
    if (buffer.committed() > (1 << 23)) {
      writer(std::move(buffer));
      buffer = osmium::memory::Buffer{1 << 24,
                                      osmium::memory::Buffer::auto_grow::yes};
    }
  }
};

osmium::Location Place(int line, double metres) {
  // Each line runs north-eastwards from its own start, bending gently.
  const double lat0 = 45.0 + 0.05 * line;
  const double lon0 = 7.0 + 0.03 * line;
  const double lat =
      lat0 + metres / kMetresPerDegree * 0.8 + 0.002 * std::sin(metres / 3000);
  const double lon = lon0 + metres / kMetresPerDegree * 0.6 /
                                std::cos(lat0 * std::numbers::pi / 180);
  return {lon, lat};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_osm OUT.osm.pbf [MILLION_NODES]\n");
    return 2;
  }
  const double millions = argc > 2 ? std::atof(argv[2]) : 20;
  osmium::io::Header header;
  header.set("generator", "make_osm");
  osmium::io::Writer writer{argv[1], header, osmium::io::overwrite::allow};
  Output out{writer};

  const auto per_line = static_cast<int64_t>(kLineMetres / kSpacing) + 1;
  const auto rail_nodes = per_line * kLines;
  const auto total =
      std::max<int64_t>(rail_nodes, static_cast<int64_t>(millions * 1e6));
  const int64_t buildings = (total - rail_nodes) / 4;
  const auto node_of = [&](int line, int64_t k) {
    return 1 + line * per_line + k;
  };

  // The rail nodes, and what stands on the first line.
  std::vector<int64_t> stops;
  for (int line = 0; line < kLines; ++line) {
    for (int64_t k = 0; k < per_line; ++k) {
      const double metres = static_cast<double>(k) * kSpacing;
      const osmium::Location at = Place(line, metres);
      const int64_t id = node_of(line, k);
      const auto every = [&](double m) {
        return line == 0 && std::fmod(metres, m) == 0;
      };
      if (every(5000)) {
        const std::string name = "Stazione " + std::to_string(k / 200);
        osmium::builder::add_node(out.buffer, _id(id), _version(1),
                                  _location(at),
                                  _tag("public_transport", "stop_position"),
                                  _tag("train", "yes"), _tag("name", name));
        stops.push_back(id);
      } else if (line == 0 && std::fmod(metres - 700, 2000) == 0) {
        osmium::builder::add_node(out.buffer, _id(id), _version(1),
                                  _location(at),
                                  _tag("railway", "level_crossing"));
      } else if (every(1000)) {
        osmium::builder::add_node(out.buffer, _id(id), _version(1),
                                  _location(at), _tag("railway", "signal"),
                                  _tag("railway:signal:main", "DE-ESO:hp"),
                                  _tag("railway:signal:direction", "forward"));
      } else if (line == 0 && std::fmod(metres - 300, 1000) == 0) {
        char km[16];
        std::snprintf(km, sizeof km, "%.1f", metres / 1000);
        osmium::builder::add_node(out.buffer, _id(id), _version(1),
                                  _location(at), _tag("railway", "milestone"),
                                  _tag("railway:position", km));
      } else {
        osmium::builder::add_node(out.buffer, _id(id), _version(1),
                                  _location(at));
      }
      out.MaybeFlush();
    }
  }
  // The station nodes beside the first line, 30 m to its west.
  int64_t next = rail_nodes + 1;
  for (size_t s = 0; s < stops.size(); ++s) {
    const osmium::Location on = Place(0, 5000.0 * static_cast<double>(s));
    osmium::builder::add_node(
        out.buffer, _id(next++), _version(1),
        _location(on.lon() - 30 / kMetresPerDegree, on.lat()),
        _tag("railway", "station"),
        _tag("name", "Stazione " + std::to_string(s)));
  }
  // The buildings' corners, scattered over the country.
  const int64_t first_corner = next;
  uint64_t seed = 12345;
  const auto random = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int64_t b = 0; b < buildings; ++b) {
    const double lat = 44 + 4 * random(), lon = 6 + 5 * random();
    for (int c = 0; c < 4; ++c) {
      osmium::builder::add_node(out.buffer, _id(next++), _version(1),
                                _location(lon + 0.0001 * (c == 1 || c == 2),
                                          lat + 0.0001 * (c >= 2)));
    }
    out.MaybeFlush();
  }

  // The rail ways, 2 km each, and the buildings' outlines.
  int64_t way = 1;
  std::vector<int64_t> first_line;
  for (int line = 0; line < kLines; ++line) {
    for (int64_t k = 0; k + 1 < per_line; k += kNodesPerWay) {
      std::vector<int64_t> nodes;
      for (int64_t n = k; n <= std::min(k + kNodesPerWay, per_line - 1); ++n) {
        nodes.push_back(node_of(line, n));
      }
      osmium::builder::add_way(out.buffer, _id(way), _version(1), _nodes(nodes),
                               _tag("railway", "rail"), _tag("usage", "main"),
                               _tag("maxspeed", line % 2 == 0 ? "160" : "120"),
                               _tag("ref", std::to_string(4000 + line)));
      if (line == 0) first_line.push_back(way);
      ++way;
      out.MaybeFlush();
    }
  }
  for (int64_t b = 0; b < buildings; ++b) {
    const int64_t c = first_corner + 4 * b;
    osmium::builder::add_way(out.buffer, _id(way++), _version(1),
                             _nodes({c, c + 1, c + 2, c + 3, c}),
                             _tag("building", "yes"));
    out.MaybeFlush();
  }

  // The first line's trains.
  std::vector<member_type> members;
  for (int64_t stop : stops) {
    members.emplace_back(osmium::item_type::node, stop, "stop");
  }
  for (int64_t w : first_line) {
    members.emplace_back(osmium::item_type::way, w, "");
  }
  osmium::builder::add_relation(
      out.buffer, _id(1), _version(1), _members(members), _tag("type", "route"),
      _tag("route", "train"), _tag("name", "Linea di prova"), _tag("ref", "P1"),
      _tag("from", "Stazione 0"), _tag("to", "Stazione 20"));
  writer(std::move(out.buffer));
  writer.close();
  std::printf("%s: %lld nodes, %lld ways\n", argv[1],
              static_cast<long long>(next - 1),
              static_cast<long long>(way - 1));
  return 0;
}
