#include "tool/commands/import_command.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/exit_status.h"
#include "base/file_names.h"
#include "base/windows_1252.h"
#include "tool/common/new_texts.h"
#include "tool/common/stock_file.h"
#include "tool/common/voice.h"
#include "tool/import/elevation.h"
#include "tool/import/osm_data.h"
#include "tool/import/rail_network.h"
#include "tool/import/rail_path.h"
#include "tool/import/scenario_import.h"

namespace scenario {
namespace {

std::string TagOf(const OsmTags& tags, const char* key) {
  const auto it = tags.find(key);
  return it == tags.end() ? std::string() : it->second;
}

// A tag's value as a terminal may show it: a map's names may hold any
// byte, an escape sequence among them.
std::string ShownTag(const OsmTags& tags, const char* key) {
  return ShownUtf8(TagOf(tags, key));
}

// JSON of what a file holds: a name of no UTF-8 is shown with its bad
// bytes replaced, not refused.
std::string JsonText(const nlohmann::ordered_json& doc) {
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

int List(const RailwayData& data, const ImportOptions& options,
         std::ostream& out) {
  const Language lang = options.language;
  const std::vector<std::string> stations = StationNames(data);
  if (options.json) {
    nlohmann::ordered_json doc;
    doc["relations"] = nlohmann::ordered_json::array();
    for (const OsmRelation& r : data.routes) {
      doc["relations"].push_back({{"id", r.id},
                                  {"route", TagOf(r.tags, "route")},
                                  {"name", TagOf(r.tags, "name")},
                                  {"ref", TagOf(r.tags, "ref")},
                                  {"from", TagOf(r.tags, "from")},
                                  {"to", TagOf(r.tags, "to")}});
    }
    doc["stations"] = stations;
    out << JsonText(doc) << "\n";
    return kExitSuccess;
  }
  out << ToolText(ToolMessage::kImportRelations, lang) << "\n";
  for (const OsmRelation& r : data.routes) {
    out << "  " << r.id << "  " << ShownTag(r.tags, "name");
    // Only what the relation is tagged with: "(ref R2; from A to B)".
    std::string ends;
    for (const auto& [key, message] :
         {std::pair{"from", ToolMessage::kImportRelationFrom},
          std::pair{"to", ToolMessage::kImportRelationTo}}) {
      if (const std::string end = ShownTag(r.tags, key); !end.empty()) {
        ends += (ends.empty() ? "" : " ") + ToolText(message, lang, {end});
      }
    }
    const std::string ref = ShownTag(r.tags, "ref");
    std::string told =
        ref.empty() ? ""
                    : ToolText(ToolMessage::kImportRelationRef, lang, {ref});
    if (!ends.empty()) told += (told.empty() ? "" : "; ") + ends;
    out << (told.empty() ? "" : "  (" + told + ")") << "\n";
  }
  out << ToolText(ToolMessage::kImportStations, lang) << "\n";
  for (const std::string& name : stations) {
    out << "  " << ShownUtf8(name) << "\n";
  }
  return kExitSuccess;
}

void PrintSummary(const ImportResult& r, const std::string& route,
                  const std::string& train, Language lang, std::ostream& out) {
  out << ToolText(ToolMessage::kTextsWritten, lang, {route, train}) << "\n";
  out << ToolText(ToolMessage::kImportSummary, lang,
                  {std::to_string(r.length), std::to_string(r.stations.size()),
                   std::to_string(r.curves), std::to_string(r.gradients),
                   std::to_string(r.signals), std::to_string(r.speed_boards),
                   std::to_string(r.signboards), std::to_string(r.mountains),
                   std::to_string(r.references)})
      << "\n";
  for (const ImportedStation& s : r.stations) {
    out << "  "
        << ToolText(ToolMessage::kImportStationRow, lang,
                    {std::to_string(s.progressive), ShownUtf8(s.name),
                     ToolText(s.stops ? ToolMessage::kImportStops
                                      : ToolMessage::kImportPasses,
                              lang)})
        << "\n";
  }
  for (const auto& [heading, notes] :
       {std::pair{ToolMessage::kImportDropped, &r.dropped},
        std::pair{ToolMessage::kImportGuessed, &r.guessed}}) {
    if (notes->empty()) continue;
    out << ToolText(heading, lang) << "\n";
    for (const ImportNote& n : *notes) {
      out << "  "
          << ToolText(
                 ToolMessage::kImportNoteRow, lang,
                 {ShownUtf8(n.what), std::to_string(std::lround(n.progressive)),
                  ShownUtf8(n.why)})
          << "\n";
    }
  }
}

void PrintJson(const ImportResult& r, const std::string& route,
               const std::string& train, std::ostream& out) {
  nlohmann::ordered_json doc;
  doc["route"] = route;
  doc["train"] = train;
  doc["length"] = r.length;
  nlohmann::ordered_json stations = nlohmann::ordered_json::array();
  for (const ImportedStation& s : r.stations) {
    stations.push_back({{"name", s.name},
                        {"progressive", s.progressive},
                        {"type", s.type},
                        {"zone", s.zone},
                        {"stops", s.stops}});
  }
  doc["stations"] = std::move(stations);
  doc["curves"] = r.curves;
  doc["gradients"] = r.gradients;
  doc["signals"] = r.signals;
  doc["speed_boards"] = r.speed_boards;
  doc["level_crossings"] = r.signboards;
  doc["mountains"] = r.mountains;
  doc["references"] = r.references;
  doc["timed"] = r.timed;
  for (const auto& [key, notes] :
       {std::pair{"dropped", &r.dropped}, std::pair{"guessed", &r.guessed}}) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ImportNote& n : *notes) {
      list.push_back({{"what", n.what},
                      {"progressive", std::lround(n.progressive)},
                      {"reason", n.why}});
    }
    doc[key] = std::move(list);
  }
  out << JsonText(doc) << "\n";
}

// Why a file was not read, in the user's words.
std::string OsmFaultText(const OsmFault& fault, const std::string& file,
                         Language lang) {
  const std::string id = std::to_string(fault.id);
  const std::string most = std::to_string(fault.most);
  switch (fault.kind) {
    case OsmFault::Kind::kNotAFile:
      return MessageFor(Status::NotAFile(file), lang);
    case OsmFault::Kind::kWayNodes:
      return ToolText(ToolMessage::kImportWayNodes, lang, {file, id, most});
    case OsmFault::Kind::kMembers:
      return ToolText(ToolMessage::kImportMembers, lang, {file, id, most});
    case OsmFault::Kind::kLongElement:
      return ToolText(ToolMessage::kImportLongElement, lang, {file, most});
    case OsmFault::Kind::kBlockParts:
      return ToolText(ToolMessage::kImportBlockParts, lang, {file, most});
    case OsmFault::Kind::kNone:
    case OsmFault::Kind::kUnreadable:
      break;
  }
  return ToolText(ToolMessage::kImportUnreadable, lang,
                  {file, ShownUtf8(fault.text)});
}

}  // namespace

int ImportCommand(const ImportOptions& options, FileSystem& files,
                  std::ostream& out, std::ostream& err) {
  const Language lang = options.language;
  const Voice voice{"import-osm", lang, options.json};
  if (!options.list) {
    if (options.route_name.empty() || options.train_number.empty()) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kImportNeedsNames, lang));
    }
    if (options.relation == 0 && (options.from.empty() || options.to.empty())) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kImportNeedsOrigin, lang));
    }
  }
  const std::string& file = options.file;
  if (!file.ends_with(".pbf") && !file.ends_with(".osm") &&
      !file.ends_with(".osm.gz")) {
    return voice.Fail(
        out, err,
        ToolText(ToolMessage::kImportUnsupported, lang, {file, file}));
  }
  // The names first: nothing is read for texts that cannot be written.
  const Identity identity{options.route_name, options.train_number};
  const FileNames names(options.output, options.route_name,
                        options.train_number);
  if (!options.list) {
    bool is_route = true;
    if (const NameFault fault = CheckIdentity(identity, &is_route);
        fault != NameFault::kNone) {
      return voice.Fail(out, err,
                        NameFaultText(fault, identity, is_route, lang));
    }
    voice.WarnIfNotForWindows(err, identity);
    for (const std::string& path : {names.RouteSource(), names.TrainSource()}) {
      if (files.Exists(path)) {
        return voice.Fail(out, err,
                          ToolText(ToolMessage::kWouldReplace, lang, {path}));
      }
    }
  }
  Stock stock;
  if (!options.stock.empty()) {
    std::string description, fault;
    if (Status read =
            files.Read(options.stock, &description, kMaxStockFileSize);
        !read.ok()) {
      return voice.Fail(out, err, MessageFor(read, lang));
    }
    if (!ReadStockFile(description, options.stock, options.train_id, lang,
                       &stock, &fault)) {
      return voice.Fail(out, err, fault);
    }
  }

  RailwayData data;
  OsmFault unread;
  int shown = -1;
  const auto progress = [&](int pass, double share) {
    const int percent = static_cast<int>(share * 100);
    if (!options.progress || pass * 1000 + percent == shown) return;
    shown = pass * 1000 + percent;
    err << "\r"
        << ToolText(ToolMessage::kImportProgress, lang,
                    {std::to_string(pass), std::to_string(percent)})
        << "\x1b[K" << std::flush;
  };
  const bool read = ReadRailways(file, &data, &unread, progress);
  if (options.progress) err << "\r\x1b[K" << std::flush;
  if (!read) return voice.Fail(out, err, OsmFaultText(unread, file, lang));
  if (options.list) return List(data, options, out);

  ImportRequest request;
  request.identity = identity;
  request.source = file.substr(file.find_last_of("/\\") + 1);
  request.language = lang;
  RailPath path;
  if (options.relation != 0) {
    const OsmRelation* route = nullptr;
    for (const OsmRelation& r : data.routes) {
      if (r.id == options.relation) route = &r;
    }
    if (route == nullptr) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kImportNoRelation, lang,
                                 {std::to_string(options.relation)}));
    }
    path = PathOfRoute(data, *route);
    request.stops = StopsOfRoute(*route, path, data);
    request.origin =
        ToolText(ToolMessage::kImportOriginRelation, lang,
                 {std::to_string(route->id), TagOf(route->tags, "name")});
  } else {
    std::vector<std::string> stations = {options.from};
    stations.insert(stations.end(), options.via.begin(), options.via.end());
    stations.push_back(options.to);
    NetworkFault missing;
    StationsPath between = PathBetween(data, stations, &missing);
    if (missing.kind == NetworkFault::Kind::kNoStation) {
      return voice.Fail(
          out, err,
          ToolText(ToolMessage::kImportNoStation, lang, {missing.from}));
    }
    if (missing.kind == NetworkFault::Kind::kOnePlace) {
      return voice.Fail(out, err, ToolText(ToolMessage::kImportOnePlace, lang));
    }
    if (missing.kind == NetworkFault::Kind::kNoPath) {
      return voice.Fail(out, err,
                        ToolText(ToolMessage::kImportNoPath, lang,
                                 {missing.from, missing.to}));
    }
    request.stops = StopsBetween(between, data);
    request.stops_named = true;
    path = std::move(between.path);
    std::string listed;
    for (const std::string& s : stations) {
      listed += (listed.empty() ? "" : " - ") + s;
    }
    request.origin =
        ToolText(ToolMessage::kImportOriginStations, lang, {listed});
  }
  std::optional<ElevationTiles> tiles;
  if (!options.elevation.empty()) {
    tiles.emplace(files, options.elevation);
    request.elevation = &*tiles;
  }
  if (!options.stock.empty()) request.stock = &stock;

  ImportResult result;
  std::string fault;
  if (!ImportScenario(path, data, request, &result, &fault)) {
    return voice.Fail(out, err, fault);
  }
  const std::string route = names.RouteSource();
  const std::string train = names.TrainSource();
  Status status = WriteNewTexts(files, options.output,
                                {{.path = route,
                                  .contents = TextOf(result.route_lines),
                                  .change = FileChange::kCreate},
                                 {.path = train,
                                  .contents = TextOf(result.train_lines),
                                  .change = FileChange::kCreate}});
  if (!status.ok()) {
    return voice.Fail(out, err, NewTextsFailure(status, lang));
  }
  if (options.json) {
    PrintJson(result, route, train, out);
  } else {
    PrintSummary(result, route, train, lang, out);
  }
  return kExitSuccess;
}

}  // namespace scenario
