/*
 * Tests ReadStockFile against sample description files and inline texts. One test composes each
 * sample train, runs it over track paths built from a YAML list of sections, and compares each
 * running time with the figure stored beside the path. Another checks one train's composed mass,
 * length, speed, rotating mass, braking and resistance. A third feeds malformed texts and checks
 * the fault's location prefix and wording.
 */
#include "tool/common/stock_file.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "model/rolling_stock.h"

namespace scenario {
namespace {

// SCENARIO_SOURCE_DIR must be defined when this test is built.
const std::string kFolder =
    std::string(SCENARIO_SOURCE_DIR) + "/tool/common/testdata/railtoolkit/";

std::string Contents(const std::string& path) {
  // Reading in binary keeps the bytes as they are; a missing file yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Stock Read(const std::string& name) {
  Stock stock;
  std::string fault;
  // An empty train id takes each file's first train, and the bare name is used as the file name in
  // fault messages.
  EXPECT_TRUE(ReadStockFile(Contents(kFolder + name + ".yaml"), name, "",
                            Language::kEnglish, &stock, &fault))
      << fault;
  // Returns the stock even when reading failed, once EXPECT_TRUE has recorded the failure and its
  // fault.
  return stock;
}

// The published running times of TrainRuns.jl's own trains over its own
// paths, from a standstill to a standstill, with the train as a point:
// within 3 per cent of each (the passenger trains come within 2, the
// freight train, held by its effort near its top speed, 1.5 to 2.9 slower).
TEST(StockFileTest, RunsAgreeWithThePublishedResults) {
  const YAML::Node paths = YAML::LoadFile(kFolder + "paths.yaml")["paths"];
  for (const auto& path : paths) {
    std::vector<TrackCell> track;
    const YAML::Node sections = path.second["sections"];
    // Section k runs to the next section's start, item 0, and 50 m cells take its limit (item 1)
    // and gradient (item 2) until the track reaches that start. Thus, after a section at 0, a next
    // start of 120 m adds cells at 0, 50 and 100 m, rounding the track up to 150 m. The last
    // section only marks the end.
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
      const double end = sections[k + 1][0].as<double>();
      while (static_cast<double>(track.size()) * 50 < end) {
        track.push_back({.limit = sections[k][1].as<double>(),
                         .gradient = sections[k][2].as<double>()});
      }
    }
    for (const auto& expected : path.second["seconds"]) {
      const std::string train = expected.first.as<std::string>();
      SCOPED_TRACE(path.first.as<std::string>() + " " + train);
      // Runs from 0 to the whole track's length in cells, with the train as a point mass.
      const StretchRun run =
          RunBetween(track, Read(train), MassModel::kPoint, 0,
                     static_cast<double>(track.size()) * 50);
      const double published = expected.second.as<double>();
      // The tolerance is 3 per cent of the published time, for example 18 s on 600 s.
      EXPECT_NEAR(run.seconds, published, 0.03 * published);
    }
  }
}

TEST(StockFileTest, AFormationComposesItsVehicles) {
  const Stock s = Read("longdistance");
  EXPECT_EQ(s.name, "Intercity 2 (Traxx P160 AC2 + double deck coaches)");
  // The file's masses multiplied by 1e3: an 85 locomotive, four 70 coaches and a 78 car.
  EXPECT_NEAR(s.mass, (85 + 4 * 70 + 78) * 1e3, 1e-6);
  EXPECT_NEAR(s.traction_mass, 85e3, 1e-6);
  EXPECT_NEAR(s.length, 18.9 + 4 * 26.8 + 27.27, 1e-9);
  EXPECT_EQ(s.max_speed, 160);
  // A mass-weighted mean of the factors, 1.09 for the locomotive and 1.06 for the rest, weighted
  // by 85, 4 × 50 and 58, which sum to 343.
  EXPECT_NEAR(s.rotating_mass, (1.09 * 85 + 1.06 * (4 * 50 + 58)) / 343, 1e-12);
  // Passenger coaches carry no braking of their own: the usual 0.375.
  EXPECT_EQ(BrakingAt(s, 100), 0.375);
  EXPECT_EQ(BrakingAt(Read("local"), 100), 0.4253);
  EXPECT_EQ(BrakingAt(Read("freight"), 50), 0.225);
  // Resistance at 100 km/h by the relations for each kind.
  const double g = 9.81, kmh = 100;
  // The air term grows as ((v + 15) / 100)², which at 100 km/h is 1.15² = 1.3225.
  const double air = ((kmh + 15) / 100) * ((kmh + 15) / 100);
  // Per-mille resistances times weight in newtons: the locomotive at 2.5 base and 6.0 air, the
  // coaches at 2.0 base, 0.715 per 100 km/h and 3.64 air.
  const double expected =
      85e3 * g * (2.5 + 6.0 * air) / 1000 +
      (4 * 70e3 + 78e3) * g * (2.0 + 0.715 * kmh / 100 + 3.64 * air) / 1000;
  // The composed resistance, a quadratic a + b·v + c·v², must give the same sum at 100 km/h.
  EXPECT_NEAR(
      s.resistance_a + s.resistance_b * kmh + s.resistance_c * kmh * kmh,
      expected, 1e-6);
}

// Each fault of a file, told at its line and column.
TEST(StockFileTest, FaultsAreToldAtTheirPlace) {
  const std::string head =
      "schema: https://railtoolkit.org/schema/rolling-stock.json\n"
      "schema_version: \"2022.05\"\n";
  const std::string loco =
      "  - id: L\n"
      "    name: loco\n"
      "    vehicle_type: traction unit\n"
      "    length: 15\n"
      "    mass: 80\n"
      "    tractive_effort: [[0, 200000], [100, 80000]]\n";
  const std::string train =
      "trains:\n"
      "  - {id: T, name: train, formation: [L]}\n";
  struct Case {
    std::string text, train_id, at, says;
  };
  // Each case gives the text, the train asked for, the prefix the fault must start with, and a
  // fragment it must contain.
  const Case cases[] = {
      {"schema: x\nschema_version: \"2022.05\"\n", "", "f:1:1:", "schema"},
      {head + "vehicles: [\n", "", "f:", "not valid YAML"},
      {head + train, "", "f:1:1:", "vehicles is missing"},
      {head + train + "vehicles:\n" + loco + "    mass_traction: -3\n", "",
       "f:12:20:", "mass_traction must be a number, 0 or more"},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: tram, length: 1, mass: 1}\n",
       "", "f:6:36:", "vehicle_type \"tram\""},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: traction unit, length: 0, "
           "mass: 1}\n",
       "", "f:6:59:", "length must be a number greater than 0"},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: traction unit, length: 9, "
           "mass: 1, tractive_effort: [[0, 5], [0, 4]]}\n",
       "", "f:6:97:", "the speeds rising"},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: traction unit, length: 9, "
           "mass: 1}\n",
       "", "f:6:5:", "drives but has no tractive_effort"},
      {head + "trains:\n  - {id: T, name: t, formation: [L, W]}\n" +
           "vehicles:\n" + loco,
       "", "f:4:37:", "names \"W\""},
      {head + "trains:\n  - {id: T, name: t, formation: [W]}\n" +
           "vehicles:\n  - {id: W, name: w, vehicle_type: freight, length: "
           "9, mass: 9}\n",
       "", "f:4:5:", "no vehicle that drives"},
      {head + train + "vehicles:\n" + loco, "X",
       "f:4:3:", "no train with id \"X\": the file's trains are T"},
      {head + "vehicles:\n" + loco, "", "f:1:1:", "describes no train"},
      // Numbers no railway vehicle has: slips of the unit or the keys.
      {head + train + "vehicles:\n" + loco + "    speed_limit: 1e-300\n", "",
       "f:12:18:", "speed_limit must be at least 1"},
      {head + train + "vehicles:\n" + loco + "    load_limit: .nan\n", "",
       "f:12:17:", "load_limit must be a number, 0 or more"},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: traction unit, length: 1e12, "
           "mass: 1, tractive_effort: [[0, 5]]}\n",
       "", "f:6:59:", "length must be at most 1000"},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: traction unit, length: 9, "
           "mass: 1, tractive_effort: [[0, 5], [2000, 4]]}\n",
       "", "f:6:97:", "the speeds rising"},
      {head + train + "vehicles:\n" + loco + "    rotation_mass: 1e9\n", "",
       "f:12:20:", "rotation_mass must be at most 10"},
      {head + "trains:\n  - {id: T, name: long, formation: [" +
           [] {
             std::string many = "L";
             // 701 vehicles of 15 m make 10515 m, above the 10000 m bound.
             for (int i = 0; i < 700; ++i) many += ", L";
             return many;
           }() +
           "]}\nvehicles:\n" + loco,
       "", "f:4:5:", "the train \"long\" is 10515 m long: at most 10000 m"},
      {head + train + "vehicles:\n" +
           "  - {id: L, name: l, vehicle_type: traction unit, length: 9, "
           "mass: 1, tractive_effort: [" +
           [] {
             std::string points = "[0, 1]";
             // Points from 0 to 1000 make 1001 points, one more than the cap allows.
             for (int i = 1; i <= 1000; ++i) {
               points += ", [" + std::to_string(i) + ", 1]";
             }
             return points;
           }() +
           "]}\n",
       "", "f:6:88:", "tractive_effort has more than 1000 points"},
  };
  for (const Case& c : cases) {
    Stock stock;
    std::string fault;
    EXPECT_FALSE(ReadStockFile(c.text, "f", c.train_id, Language::kEnglish,
                               &stock, &fault))
        << c.text;
    // Only the location prefix and a fragment of the wording are matched, so the rest of the
    // message may change.
    EXPECT_TRUE(fault.starts_with(c.at)) << fault;
    EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
  }
}

}  // namespace
}  // namespace scenario
