/*
 * Reads a rolling-stock description from YAML text into the Stock of one train. StockReader checks
 * the schema keys, reads every vehicle into a map by id, picks the train asked for, then resolves
 * its formation against that map and composes it with StockOf. Each fault is thrown as a Fault
 * carrying the node's mark and a message in the chosen language. ReadStockFile catches it, or a
 * YAML parse error, and turns it into a located message.
 */
#include "tool/common/stock_file.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "base/windows_1252.h"
#include "model/rolling_stock.h"

namespace scenario {
namespace {

constexpr std::string_view kSchema =
    "https://railtoolkit.org/schema/rolling-stock.json";
constexpr std::string_view kSchemaVersion = "2022.05";

// The bounds of what a description may say, each well past any railway's
// vehicle: a number beyond them is a slip of the unit or of the keys, and
// taken as given it would run a train for ever.
constexpr double kMaxLength = 1000;        // m, one vehicle
constexpr double kMaxTrainLength = 10000;  // m, the whole formation
constexpr double kMaxMass = 10000;         // t
constexpr double kLeastSpeed = 1;          // km/h
constexpr double kMaxSpeed = 1000;         // km/h
constexpr double kMaxRotation = 10;        // factor
constexpr double kMaxResistance = 1000;    // per mille
constexpr double kMaxBraking = 20;         // m/s^2
constexpr double kMaxEffort = 10e6;        // N
// Caps the tractive_effort list; a longer list is refused before any of its points is read.
constexpr size_t kMaxEffortPoints = 1000;

// A bound or a length as a person reads it: 1000, 0.5, 10000000.
std::string Figure(double value) {
  // %.10g drops trailing zeros and uses fixed notation for these bounds, so 10e6 prints as
  // 10000000 and 0.5 as 0.5.
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// A fault at a node of the file, where its reader stops.
struct Fault {
  // The mark of the node at fault, which Located turns into a line and a column counted from 1.
  YAML::Mark at;
  std::string why;
};

class StockReader {
 public:
  explicit StockReader(Language language) : language_(language) {}

  // The vehicles and the chosen train's formation; throws Fault.
  Stock Read(const YAML::Node& root, const std::string& train_id) {
    // Both keys must be scalars with exactly this text; anything else stops the read at the root
    // before any vehicle is looked at.
    if (!root.IsMap() || !IsText(root["schema"], kSchema) ||
        !IsText(root["schema_version"], kSchemaVersion)) {
      throw Fault{root.Mark(), Say(ToolMessage::kStockSchema)};
    }
    const YAML::Node vehicles = List(root, "vehicles");
    std::map<std::string, Vehicle> by_id;
    for (const YAML::Node& node : vehicles) {
      Vehicle v = ReadVehicle(node);
      // emplace keeps the first vehicle of a repeated id; later ones are still read and checked,
      // but are never used.
      by_id.emplace(v.id, std::move(v));
    }
    const YAML::Node trains = root["trains"];
    if (!trains || !trains.IsSequence() || trains.size() == 0) {
      // A missing trains key has no mark of its own, so the root's mark is used.
      throw Fault{trains ? trains.Mark() : root.Mark(),
                  Say(ToolMessage::kStockNoTrains)};
    }
    std::optional<YAML::Node> chosen;
    std::string ids;
    for (const YAML::Node& train : trains) {
      if (!train.IsMap()) {
        throw Fault{train.Mark(), Say(ToolMessage::kStockMissing, {"id"})};
      }
      const std::string id = Text(train, "id");
      // Every id is gathered, even after a match, so the fault for an unknown id can list all of
      // the file's trains, as in "T, U"; each train must have an id as text.
      ids += (ids.empty() ? "" : ", ") + id;
      // An empty train_id takes the first train; otherwise the first train whose id matches is
      // taken.
      if (!chosen && (train_id.empty() || id == train_id)) chosen = train;
    }
    if (!chosen) {
      throw Fault{trains.Mark(),
                  Say(ToolMessage::kStockNoSuchTrain, {train_id, ids})};
    }
    const YAML::Node& train = *chosen;
    const std::string name = Text(train, "name");
    std::vector<const Vehicle*> formation;
    bool drives = false;
    for (const YAML::Node& item : List(train, "formation")) {
      if (!item.IsScalar()) {
        throw Fault{item.Mark(),
                    Say(ToolMessage::kStockNotText, {"formation"})};
      }
      // The formation holds pointers into by_id, which lives until StockOf has composed them; the
      // same vehicle id may appear many times.
      const auto v = by_id.find(item.Scalar());
      if (v == by_id.end()) {
        throw Fault{item.Mark(),
                    Say(ToolMessage::kStockUnknownVehicle, {item.Scalar()})};
      }
      drives = drives || Drives(v->second.kind);
      formation.push_back(&v->second);
    }
    if (!drives) {
      throw Fault{train.Mark(), Say(ToolMessage::kStockNoDriving, {name})};
    }
    Stock stock = StockOf(formation);
    // The total length is checked only after composition, since each vehicle may be within
    // kMaxLength while the formation is not: 701 vehicles of 15 m give 10515 m.
    if (stock.length > kMaxTrainLength) {
      throw Fault{train.Mark(), Say(ToolMessage::kStockTooLong,
                                    {ShownUtf8(name), Figure(stock.length),
                                     Figure(kMaxTrainLength)})};
    }
    stock.name = ShownUtf8(name);
    return stock;
  }

 private:
  std::string Say(ToolMessage m, std::initializer_list<std::string> v = {}) {
    return ToolText(m, language_, v);
  }

  static bool IsText(const YAML::Node& node, std::string_view text) {
    return node && node.IsScalar() && node.Scalar() == text;
  }

  YAML::Node List(const YAML::Node& map, const char* key) {
    // A missing key is reported at the enclosing map, as there is no node to point at.
    const YAML::Node node = map[key];
    if (!node) throw Fault{map.Mark(), Say(ToolMessage::kStockMissing, {key})};
    if (!node.IsSequence()) {
      throw Fault{node.Mark(), Say(ToolMessage::kStockNotList, {key})};
    }
    return node;
  }

  std::string Text(const YAML::Node& map, const char* key) {
    const YAML::Node node = map[key];
    if (!node) throw Fault{map.Mark(), Say(ToolMessage::kStockMissing, {key})};
    if (!node.IsScalar()) {
      throw Fault{node.Mark(), Say(ToolMessage::kStockNotText, {key})};
    }
    return node.Scalar();
  }

  // Only finite scalars convert: .nan and .inf decode as doubles but are refused here, so no bound
  // check ever sees them.
  static std::optional<double> Number(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    double value;
    if (!YAML::convert<double>::decode(node, value) || !std::isfinite(value)) {
      return std::nullopt;
    }
    return value;
  }

  enum class Bound { kPositive, kNotNegative, kOneOrMore, kAny };

  // The number under `key`, 0 where the file leaves it out and may; none
  // above `most`, which no railway vehicle comes near.
  double Value(const YAML::Node& map, const char* key, Bound bound, double most,
               bool required = false) {
    const YAML::Node node = map[key];
    if (!node) {
      if (required) {
        throw Fault{map.Mark(), Say(ToolMessage::kStockMissing, {key})};
      }
      return 0;
    }
    const std::optional<double> value = Number(node);
    // Each bound fails when there is no number, so a non-numeric value is reported with the
    // bound's own message.
    const bool fits = value && (bound == Bound::kAny ||
                                (bound == Bound::kPositive && *value > 0) ||
                                (bound == Bound::kNotNegative && *value >= 0) ||
                                (bound == Bound::kOneOrMore && *value >= 1));
    if (!fits) {
      // kAny can fail only on a non-number, and is then reported with the message for
      // kNotNegative.
      const ToolMessage m =
          bound == Bound::kOneOrMore  ? ToolMessage::kStockRotation
          : bound == Bound::kPositive ? ToolMessage::kStockPositive
                                      : ToolMessage::kStockNotNegative;
      throw Fault{node.Mark(), Say(m, {key})};
    }
    // The upper bound applies to the magnitude, so an a_braking of -30 exceeds kMaxBraking just as
    // 30 does.
    if (std::abs(*value) > most) {
      throw Fault{node.Mark(),
                  Say(ToolMessage::kStockAtMost, {key, Figure(most)})};
    }
    return *value;
  }

  Vehicle ReadVehicle(const YAML::Node& node) {
    if (!node.IsMap()) {
      throw Fault{node.Mark(), Say(ToolMessage::kStockMissing, {"id"})};
    }
    Vehicle v;
    // Both id and name must be present as text; the name is checked but not kept.
    v.id = Text(node, "id");
    (void)Text(node, "name");
    const std::string type = Text(node, "vehicle_type");
    // Only these four exact spellings are accepted; any other is reported with the text as given.
    static const std::map<std::string, VehicleKind, std::less<>> kKinds = {
        {"traction unit", VehicleKind::kTractionUnit},
        {"multiple unit", VehicleKind::kMultipleUnit},
        {"passenger", VehicleKind::kPassenger},
        {"freight", VehicleKind::kFreight}};
    const auto kind = kKinds.find(type);
    if (kind == kKinds.end()) {
      // The mark of the vehicle_type value itself, so the column points at the unknown type.
      throw Fault{node["vehicle_type"].Mark(),
                  Say(ToolMessage::kStockVehicleType, {type})};
    }
    v.kind = kind->second;
    // Length and mass are required and must be above 0; every other value is 0 when the key is
    // left out.
    v.length = Value(node, "length", Bound::kPositive, kMaxLength, true);
    v.mass = Value(node, "mass", Bound::kPositive, kMaxMass, true);
    v.load_limit = Value(node, "load_limit", Bound::kNotNegative, kMaxMass);
    v.traction_mass =
        Value(node, "mass_traction", Bound::kNotNegative, kMaxMass);
    // After this, 0 can only mean the key was absent, since an explicit 0 fails kPositive; the
    // least-speed check below lets that 0 through.
    v.speed_limit = Value(node, "speed_limit", Bound::kPositive, kMaxSpeed);
    // Below walking pace no timetable can be made: a train that slow is a
    // slip of the unit.
    if (v.speed_limit != 0 && v.speed_limit < kLeastSpeed) {
      throw Fault{node["speed_limit"].Mark(),
                  Say(ToolMessage::kStockAtLeast,
                      {"speed_limit", Figure(kLeastSpeed)})};
    }
    v.rotation_mass =
        Value(node, "rotation_mass", Bound::kOneOrMore, kMaxRotation);
    v.base_resistance =
        Value(node, "base_resistance", Bound::kNotNegative, kMaxResistance);
    v.rolling_resistance =
        Value(node, "rolling_resistance", Bound::kNotNegative, kMaxResistance);
    v.air_resistance =
        Value(node, "air_resistance", Bound::kNotNegative, kMaxResistance);
    // Written as the acceleration it is, below 0; taken either way.
    v.braking = std::abs(Value(node, "a_braking", Bound::kAny, kMaxBraking));
    if (const YAML::Node effort = node["tractive_effort"]) {
      if (!effort.IsSequence()) {
        throw Fault{effort.Mark(),
                    Say(ToolMessage::kStockNotList, {"tractive_effort"})};
      }
      if (effort.size() > kMaxEffortPoints) {
        throw Fault{effort.Mark(), Say(ToolMessage::kStockTooManyPoints,
                                       {std::to_string(kMaxEffortPoints)})};
      }
      for (const YAML::Node& point : effort) {
        std::optional<double> kmh, newtons;
        // A point must be a list of exactly two items; anything else leaves both values empty and
        // fails below.
        if (point.IsSequence() && point.size() == 2) {
          kmh = Number(point[0]);
          newtons = Number(point[1]);
        }
        // Speeds must rise strictly: in [[0, 5], [0, 4]] the second point fails, as 0 is not above
        // 0.
        if (!kmh || !newtons || *kmh < 0 || *newtons < 0 || *kmh > kMaxSpeed ||
            *newtons > kMaxEffort ||
            (!v.effort.empty() && *kmh <= v.effort.back().first)) {
          throw Fault{point.Mark(), Say(ToolMessage::kStockEffortPoint)};
        }
        v.effort.emplace_back(*kmh, *newtons);
      }
    }
    // A driving kind needs at least one effort point; a vehicle of another kind may have none.
    if (Drives(v.kind) && v.effort.empty()) {
      throw Fault{node.Mark(), Say(ToolMessage::kStockNoEffort, {v.id})};
    }
    return v;
  }

  Language language_;
};

std::string Located(const std::string& file, const YAML::Mark& at,
                    const std::string& why, Language language) {
  // yaml-cpp counts lines and columns from 0, and has none for a node it
  // made up.
  const int line = at.line < 0 ? 1 : at.line + 1;
  const int column = at.column < 0 ? 1 : at.column + 1;
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) +
         ": " + ToolText(ToolMessage::kStockFault, language, {ShownUtf8(why)});
}

}  // namespace

bool ReadStockFile(std::string_view text, const std::string& file_name,
                   const std::string& train_id, Language language, Stock* stock,
                   std::string* fault) {
  try {
    // The view is copied into a std::string for YAML::Load; if anything throws, `stock` is left as
    // it was.
    const YAML::Node root = YAML::Load(std::string(text));
    *stock = StockReader(language).Read(root, train_id);
    return true;
  } catch (const Fault& f) {
    *fault = Located(file_name, f.at, f.why, language);
  } catch (const YAML::Exception& e) {
    *fault = Located(file_name, e.mark,
                     ToolText(ToolMessage::kStockSyntax, language, {e.msg}),
                     language);
  }
  // Reached only after a fault has been caught and `fault` has been set.
  return false;
}

}  // namespace scenario
