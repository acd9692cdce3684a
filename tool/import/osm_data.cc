#include "tool/import/osm_data.h"

#include <limits>
#include <memory>
#include <osmium/handler.hpp>
#include <osmium/io/gzip_compression.hpp>
#include <osmium/io/pbf_input.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/relation.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>
#include <unordered_set>

#include "base/file_system.h"

namespace scenario {
namespace {

OsmTags TagsOf(const osmium::TagList& list) {
  OsmTags tags;
  for (const osmium::Tag& tag : list) tags.emplace(tag.key(), tag.value());
  return tags;
}

bool Is(const osmium::TagList& tags, const char* key,
        std::initializer_list<const char*> values) {
  const char* value = tags.get_value_by_key(key);
  if (value == nullptr) return false;
  for (const char* v : values) {
    if (std::string_view(value) == v) return true;
  }
  return false;
}

// A node that says what stands on the line.
bool IsFeature(const osmium::TagList& tags) {
  return Is(tags, "railway",
            {"station", "halt", "stop", "signal", "level_crossing",
             "milestone"}) ||
         (Is(tags, "public_transport", {"stop_position", "station"}) &&
          (Is(tags, "train", {"yes"}) || Is(tags, "railway", {"stop"})));
}

// A way that marks a station: its area, or a platform of a name.
bool IsStationArea(const osmium::TagList& tags) {
  return Is(tags, "railway", {"station", "halt"}) ||
         (tags.has_key("name") && (Is(tags, "railway", {"platform"}) ||
                                   Is(tags, "public_transport", {"platform"})));
}

// Runs `handler` over the objects of `entities` in the file, telling the
// share read as it goes.
template <typename Handler>
void Pass(const std::string& path, osmium::osm_entity_bits::type entities,
          Handler& handler, int pass,
          const std::function<void(int, double)>& progress) {
  osmium::io::Reader reader(path, entities);
  const double size = static_cast<double>(reader.file_size());
  while (osmium::memory::Buffer buffer = reader.read()) {
    osmium::apply(buffer, handler);
    if (progress && size > 0) {
      progress(pass, static_cast<double>(reader.offset()) / size);
    }
  }
  reader.close();
  if (progress) progress(pass, 1);
}

// Thrown by a handler at an object past a bound, caught at the edge.
struct PastBound {
  OsmFault::Kind kind;
  int64_t id;
  size_t most;
};

// Walks an XML file, plain or gzipped, as the reader would get it, for an
// element longer than any honest file has: the XML parser holds a whole
// attribute before it hands it on, so a value of a gigabyte would be held
// whole. An element ends where the next "<" begins; text between elements
// is only blanks in OpenStreetMap files.
void CheckXmlElements(const std::string& path) {
  const int fd = osmium::io::detail::open_for_reading(path);
  std::unique_ptr<osmium::io::Decompressor> input;
  if (path.ends_with(".gz")) {
    input = std::make_unique<osmium::io::GzipDecompressor>(fd);
  } else {
    input = std::make_unique<osmium::io::NoDecompressor>(fd);
  }
  // Bytes since the last "<", across pieces.
  size_t run = 0;
  for (std::string piece = input->read(); !piece.empty();
       piece = input->read()) {
    for (size_t at = 0;;) {
      const size_t next = piece.find('<', at);
      run += (next == std::string::npos ? piece.size() : next) - at;
      if (run > kLongestXmlElement) {
        input->close();
        throw PastBound{OsmFault::Kind::kLongElement, 0, kLongestXmlElement};
      }
      if (next == std::string::npos) break;
      run = 0;
      at = next + 1;
    }
  }
  input->close();
}

// The parts of one PBF block an honest file's block never comes near:
// the reader turns each into 16 bytes or more before a handler sees it,
// so a block of millions of node references held in a few kilobytes would
// take gigabytes.
constexpr size_t kMostBlockParts = size_t{2} << 20;
// Blocks smaller than this once inflated cannot hold enough parts to
// matter, and are left to the reader alone.
constexpr uint32_t kSmallBlock = uint32_t{1} << 20;
// The bounds the reader keeps itself: a block past them is its to refuse.
constexpr uint32_t kLongestBlobHeader = 64 << 10;
constexpr uint32_t kLongestBlob = 32 << 20;

// The parts of one way, node or relation: its tags and its node
// references or members. Throws PastBound at a way past its bound.
size_t PartsOfWay(protozero::data_view data) {
  protozero::pbf_reader way(data);
  int64_t id = 0;
  size_t parts = 1;
  while (way.next()) {
    switch (way.tag()) {
      case 1:  // id
        id = way.get_int64();
        break;
      case 2:  // keys
        parts += way.get_packed_uint32().size();
        break;
      case 8: {  // refs
        const size_t refs = way.get_packed_sint64().size();
        if (refs > kMostWayNodes) {
          throw PastBound{OsmFault::Kind::kWayNodes, id, kMostWayNodes};
        }
        parts += refs;
        break;
      }
      default:
        way.skip();
    }
  }
  return parts;
}

size_t PartsOf(protozero::data_view data, uint32_t keys, uint32_t list) {
  protozero::pbf_reader object(data);
  size_t parts = 1;
  while (object.next()) {
    if (object.tag() == keys) {
      parts += object.get_packed_uint32().size();
    } else if (object.tag() == list) {
      parts += object.get_packed_sint64().size();
    } else {
      object.skip();
    }
  }
  return parts;
}

// The parts of an inflated PrimitiveBlock: every node, every tag, every
// node reference and member.
size_t PartsOfBlock(protozero::data_view data) {
  size_t parts = 0;
  protozero::pbf_reader block(data);
  while (block.next(2)) {  // primitivegroup
    protozero::pbf_reader group = block.get_message();
    while (group.next()) {
      switch (group.tag()) {
        case 1:  // nodes: keys 2
          parts += PartsOf(group.get_view(), 2, 0);
          break;
        case 2:  // dense nodes: ids 1, keys and values 10
          parts += PartsOf(group.get_view(), 10, 1);
          break;
        case 3:  // ways
          parts += PartsOfWay(group.get_view());
          break;
        case 4:  // relations: keys 2, members 9
          parts += PartsOf(group.get_view(), 2, 9);
          break;
        default:
          group.skip();
      }
      if (parts > kMostBlockParts) {
        throw PastBound{OsmFault::Kind::kBlockParts, 0, kMostBlockParts};
      }
    }
  }
  return parts;
}

// Walks a PBF file's blocks before the reader does, inflating only the
// large ones, for a block whose parts would take far more memory than any
// honest file's. What the walk cannot follow (a header past the reader's
// bounds, a compression other than zlib) it leaves to the reader, which
// refuses it in its own words; bytes that are no protobuf are refused here
// as unreadable.
void CheckPbfBlocks(const std::string& path) {
  DiskFileSystem disk;
  std::unique_ptr<RandomAccessFile> file;
  if (!disk.Open(path, &file, std::numeric_limits<size_t>::max()).ok()) return;
  const auto read = [&](uint64_t at, size_t n, std::string* bytes) {
    bytes->resize(n);
    size_t got = 0;
    return file->ReadAt(at, bytes->data(), n, &got).ok() && got == n;
  };
  std::string bytes, inflated;
  for (uint64_t at = 0; at + 4 <= file->size();) {
    if (!read(at, 4, &bytes)) return;
    // The header's length, most significant byte first.
    uint32_t header_size = 0;
    for (const char c : bytes) {
      header_size = (header_size << 8) | static_cast<uint8_t>(c);
    }
    if (header_size > kLongestBlobHeader ||
        !read(at + 4, header_size, &bytes)) {
      return;
    }
    at += 4 + header_size;
    bool data = false;
    int32_t blob_size = -1;
    protozero::pbf_reader header(bytes);
    while (header.next()) {
      if (header.tag() == 1) {
        data = header.get_view() == protozero::data_view("OSMData");
      } else if (header.tag() == 3) {
        blob_size = header.get_int32();
      } else {
        header.skip();
      }
    }
    if (blob_size < 0 || static_cast<uint32_t>(blob_size) > kLongestBlob) {
      return;
    }
    const uint64_t blob_at = at;
    at += static_cast<uint32_t>(blob_size);
    if (!data) continue;
    if (!read(blob_at, static_cast<size_t>(blob_size), &bytes)) return;
    int32_t raw_size = 0;
    protozero::data_view deflated, raw;
    protozero::pbf_reader blob(bytes);
    while (blob.next()) {
      switch (blob.tag()) {
        case 1:
          raw = blob.get_view();
          break;
        case 2:
          raw_size = blob.get_int32();
          break;
        case 3:
          deflated = blob.get_view();
          break;
        default:
          blob.skip();
      }
    }
    if (raw.size() > 0) {
      PartsOfBlock(raw);
      continue;
    }
    if (raw_size <= static_cast<int32_t>(kSmallBlock) ||
        static_cast<uint32_t>(raw_size) > kLongestBlob ||
        deflated.size() == 0) {
      continue;
    }
    inflated.resize(static_cast<size_t>(raw_size));
    uLongf inflated_size = static_cast<uLongf>(raw_size);
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflated_size,
                   reinterpret_cast<const Bytef*>(deflated.data()),
                   static_cast<uLong>(deflated.size())) != Z_OK) {
      return;
    }
    PartsOfBlock(protozero::data_view(inflated.data(), inflated_size));
  }
}

}  // namespace

bool IsRail(const OsmTags& tags) {
  const auto railway = tags.find("railway");
  return railway != tags.end() && railway->second == "rail";
}

bool ReadRailways(const std::string& path, RailwayData* data, OsmFault* fault,
                  const std::function<void(int, double)>& progress) {
  *fault = {};
  {
    // Read without waiting: a pipe or a device would keep the reader
    // waiting for ever, and a folder is no file.
    DiskFileSystem disk;
    std::unique_ptr<RandomAccessFile> file;
    Status opened = disk.Open(path, &file, std::numeric_limits<size_t>::max());
    if (opened.kind() == Status::Kind::kNotAFile) {
      fault->kind = OsmFault::Kind::kNotAFile;
      return false;
    }
  }
  try {
    if (path.ends_with(".pbf")) {
      CheckPbfBlocks(path);
    } else {
      CheckXmlElements(path);
    }
    // The routes, and the ways they name.
    std::unordered_set<int64_t> named_ways;
    struct Routes : osmium::handler::Handler {
      RailwayData* data;
      std::unordered_set<int64_t>* named;
      void relation(const osmium::Relation& r) {
        if (!Is(r.tags(), "type", {"route"}) ||
            !Is(r.tags(), "route", {"train", "railway"})) {
          return;
        }
        if (r.members().size() > kMostRouteMembers) {
          throw PastBound{OsmFault::Kind::kMembers, r.id(), kMostRouteMembers};
        }
        OsmRelation route{r.id(), TagsOf(r.tags()), {}};
        for (const osmium::RelationMember& m : r.members()) {
          const char type = m.type() == osmium::item_type::node  ? 'n'
                            : m.type() == osmium::item_type::way ? 'w'
                                                                 : 'r';
          route.members.push_back({type, m.ref(), m.role()});
          if (type == 'w') named->insert(m.ref());
        }
        data->routes.push_back(std::move(route));
      }
    } routes;
    routes.data = data;
    routes.named = &named_ways;
    Pass(path, osmium::osm_entity_bits::relation, routes, 1, progress);

    // The rails and the named ways, and the nodes they need.
    std::unordered_set<int64_t> needed;
    std::vector<OsmWay> areas;
    struct Ways : osmium::handler::Handler {
      RailwayData* data;
      const std::unordered_set<int64_t>* named;
      std::unordered_set<int64_t>* needed;
      std::vector<OsmWay>* areas;
      void way(const osmium::Way& w) {
        if (w.nodes().size() > kMostWayNodes) {
          throw PastBound{OsmFault::Kind::kWayNodes, w.id(), kMostWayNodes};
        }
        if (IsStationArea(w.tags())) {
          OsmWay area{w.id(), TagsOf(w.tags()), {}};
          for (const osmium::NodeRef& n : w.nodes()) {
            area.nodes.push_back(n.ref());
            needed->insert(n.ref());
          }
          areas->push_back(std::move(area));
        }
        if (!Is(w.tags(), "railway", {"rail"}) && !named->count(w.id())) {
          return;
        }
        OsmWay way{w.id(), TagsOf(w.tags()), {}};
        for (const osmium::NodeRef& n : w.nodes()) {
          way.nodes.push_back(n.ref());
          needed->insert(n.ref());
        }
        data->ways.emplace(w.id(), std::move(way));
      }
    } ways;
    ways.data = data;
    ways.named = &named_ways;
    ways.needed = &needed;
    ways.areas = &areas;
    Pass(path, osmium::osm_entity_bits::way, ways, 2, progress);

    // Their nodes' places, and what stands on the line.
    struct Nodes : osmium::handler::Handler {
      RailwayData* data;
      const std::unordered_set<int64_t>* needed;
      void node(const osmium::Node& n) {
        if (!n.location().valid()) return;
        const OsmLocation at{n.location().lon(), n.location().lat()};
        if (needed->count(n.id())) data->locations.emplace(n.id(), at);
        if (IsFeature(n.tags())) {
          data->features.push_back({n.id(), at, TagsOf(n.tags())});
        }
      }
    } nodes;
    nodes.data = data;
    nodes.needed = &needed;
    Pass(path, osmium::osm_entity_bits::node, nodes, 3, progress);
    // A station mapped as an area, or a platform, stands at the middle of
    // its outline; its id is the way's, negated, as no node's is.
    for (OsmWay& area : areas) {
      OsmLocation sum;
      size_t found = 0;
      for (int64_t n : area.nodes) {
        if (const auto at = data->locations.find(n);
            at != data->locations.end()) {
          sum.lon += at->second.lon;
          sum.lat += at->second.lat;
          ++found;
        }
      }
      if (found == 0) continue;
      const auto count = static_cast<double>(found);
      data->features.push_back(
          {-area.id, {sum.lon / count, sum.lat / count}, std::move(area.tags)});
    }
    return true;
  } catch (const PastBound& past) {
    fault->kind = past.kind;
    fault->id = past.id;
    fault->most = past.most;
  } catch (const std::exception& e) {
    fault->kind = OsmFault::Kind::kUnreadable;
    fault->text = e.what();
  }
  *data = {};
  return false;
}

}  // namespace scenario
