#include "tool/commands/import_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <osmium/builder/attr.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/writer.hpp>
#include <sstream>

#include "base/exit_status.h"
#include "base/memory_file_system.h"
#include "base/temporary_folder_for_test.h"
#include "base/windows_1252.h"
#include "tool/scenario_tool.h"

namespace scenario {
namespace {

using nlohmann::json;

const std::string kExtract = std::string(SCENARIO_SOURCE_DIR) +
                             "/tool/import/testdata/liechtenstein-rail.osm.pbf";
const std::string kLauf = std::string(SCENARIO_SOURCE_DIR) +
                          "/tool/import/testdata/lauf-rail.osm.pbf";

struct Ran {
  int status;
  std::string out, err;
};

Ran Tool(MemoryFileSystem& files, std::vector<std::string> args) {
  args.insert(args.begin(), "scenario-tool");
  std::ostringstream out, err;
  const int status = RunScenarioTool(args, files, out, err);
  return {status, out.str(), err.str()};
}

// The texts of a relation, in the author's folder: Windows-1252 and CR LF
// as `new` writes, crediting OpenStreetMap first, and passing `check`; the
// summary in JSON; never a file replaced.
TEST(ImportCommandTest, TextsOfARelationThatCheckPasses) {
  MemoryFileSystem files;
  Ran run = Tool(
      files, {"import-osm", kExtract, "Schaanwald-Vaduz", "R2", "--relation",
              "3949668", "-o", "t", "--format", "json", "--lang", "en"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc["route"], "t/Schaanwald-Vaduz_linea.txt");
  EXPECT_EQ(doc["stations"].size(), 4u);
  EXPECT_EQ(doc["stations"][0]["name"], "Schaanwald");
  EXPECT_EQ(doc["stations"][0]["progressive"], 500);
  EXPECT_GT(doc["length"].get<int>(), 6000);
  EXPECT_TRUE(doc["dropped"].is_array());
  EXPECT_TRUE(doc["timed"].get<bool>());
  for (const char* name :
       {"t/Schaanwald-Vaduz_linea.txt", "t/Schaanwald-Vaduz_R2-.txt"}) {
    const std::string& text = files.files[name];
    EXPECT_TRUE(text.starts_with("- data \xA9 OpenStreetMap contributors"))
        << text.substr(0, 80);
    EXPECT_NE(text.find("relation 3949668 R2 Feldkirch \x96 Buchs\r\n"),
              std::string::npos);
    EXPECT_TRUE(IsWindows1252Text(text));
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
  }
  const Ran checked =
      Tool(files, {"check", "t/Schaanwald-Vaduz_linea.txt",
                   "t/Schaanwald-Vaduz_R2-.txt", "--lang", "en"});
  EXPECT_EQ(checked.status, kExitSuccess) << checked.out << checked.err;
  EXPECT_NE(checked.out.find("0 errors, 0 warnings"), std::string::npos)
      << checked.out;

  const std::string before = files.files["t/Schaanwald-Vaduz_linea.txt"];
  run = Tool(files, {"import-osm", kExtract, "Schaanwald-Vaduz", "R2", "--from",
                     "Schaanwald", "--to", "Schaan-Vaduz", "-o", "t"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(files.files["t/Schaanwald-Vaduz_linea.txt"], before);
}

// Between stations named, through one in the middle: the train stops at
// each station from the first to the last, as asked, not as guessed.
TEST(ImportCommandTest, TextsBetweenStationsNamed) {
  MemoryFileSystem files;
  const Ran run =
      Tool(files, {"import-osm", kExtract, "V", "1", "--from", "Schaanwald",
                   "--via", "Nendeln", "--to", "Schaan-Vaduz", "-o", "n",
                   "--format", "json", "--lang", "en"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  const json doc = json::parse(run.out);
  std::vector<std::string> stopping;
  for (const json& s : doc["stations"]) {
    if (s["stops"].get<bool>()) stopping.push_back(s["name"]);
  }
  EXPECT_EQ(stopping,
            (std::vector<std::string>{"Schaanwald", "Nendeln", "Forst Hilti",
                                      "Schaan-Vaduz"}));
  for (const json& note : doc["guessed"]) EXPECT_NE(note["what"], "stops");
  const Ran checked =
      Tool(files, {"check", "n/V_linea.txt", "n/V_1-.txt", "--lang", "en"});
  EXPECT_NE(checked.out.find("0 errors, 0 warnings"), std::string::npos)
      << checked.out << checked.err;
}

TEST(ImportCommandTest, ListsWhatTheFileOffers) {
  MemoryFileSystem files;
  const Ran run =
      Tool(files, {"import-osm", kExtract, "--list", "--format", "json"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  const json doc = json::parse(run.out);
  bool found = false;
  for (const json& r : doc["relations"]) {
    found = found || (r["id"] == 3949667 && r["ref"] == "R2" &&
                      r["from"] == "Buchs SG" && r["to"] == "Feldkirch");
  }
  EXPECT_TRUE(found) << run.out;
  EXPECT_EQ(doc["stations"],
            json({"Forst Hilti", "Nendeln", "Schaan-Vaduz", "Schaanwald"}));
  EXPECT_TRUE(files.files.empty());

  // In text, a row says only what its relation is tagged with.
  const Ran text = Tool(files, {"import-osm", kLauf, "--list", "--lang", "en"});
  EXPECT_NE(text.out.find("  130925  Bahnstrecke Nürnberg - Schwandorf  "
                          "(ref KBS 870;KBS 890.1)\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  539311  S-Bahn S1: Bamberg => Hartmannshof  "
                          "(ref S1; from Bamberg to Hartmannshof)\n"),
            std::string::npos);
}

// A map's names may hold any byte: what the list and the summary show a
// terminal is inert, escape and bell echoed, never sent.
TEST(ImportCommandTest, NamesReachTheTerminalInert) {
  using namespace osmium::builder::attr;  // NOLINT: the builders' own idiom
  TemporaryFolder folder("import_command_test");
  const std::string path = folder / "names.osm.pbf";
  {
    osmium::memory::Buffer buffer{1 << 16,
                                  osmium::memory::Buffer::auto_grow::yes};
    osmium::builder::add_node(buffer, _id(1), _location(9.5, 47.2),
                              _tag("railway", "station"),
                              _tag("name", "Ost\x1b[2Jbahnhof"));
    osmium::builder::add_node(buffer, _id(2), _location(9.6, 47.2));
    osmium::builder::add_way(buffer, _id(7), _nodes({1, 2}),
                             _tag("railway", "rail"));
    osmium::builder::add_relation(buffer, _id(70),
                                  _member(osmium::item_type::way, 7, ""),
                                  _tag("type", "route"), _tag("route", "train"),
                                  _tag("name",
                                       "Linea\x07\xC2\x9B"
                                       "1"),
                                  _tag("ref", "R\x1b]0;x\x07"));
    osmium::io::Writer writer{path, osmium::io::overwrite::allow};
    writer(std::move(buffer));
    writer.close();
  }
  MemoryFileSystem files;
  const Ran run = Tool(files, {"import-osm", path, "--list", "--lang", "en"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(run.out.find_first_of("\x07\x1b"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  70  Linea^G?1  (ref R^[]0;x^G)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  Ost^[[2Jbahnhof\n"), std::string::npos) << run.out;
}

TEST(ImportCommandTest, FaultsAreToldAndWriteNothing) {
  const struct {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{kExtract, "A", "1", "--relation", "42"}, "no train relation 42"},
      {{kExtract, "A", "1", "--from", "Schaanwald", "--to", "Atlantis"},
       "no station named Atlantis"},
      {{kExtract, "A", "1"}, "give --relation, or --from and --to"},
      {{kExtract, "A", "1", "--from", "Nendeln", "--to", "Nendeln"},
       "they stand at one place"},
      // One station, its stop and its station node named apart.
      {{kLauf, "A", "1", "--from", "Lauf (links Pegnitz)", "--to",
        "Lauf (links der Pegnitz)"},
       "they stand at one place"},
      {{kExtract, "--relation", "3949668"}, "give NAME and TRAIN"},
      {{"data.osm.bz2", "A", "1", "--relation", "1"},
       "osmium cat data.osm.bz2"},
      {{"missing.osm.pbf", "A", "1", "--relation", "1"},
       "missing.osm.pbf: cannot be read as OpenStreetMap data"},
      {{kExtract, "A/B", "1", "--relation", "3949668"}, "holds a \"/\""},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    std::vector<std::string> args = {"import-osm"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--lang", "en"});
    const Ran run = Tool(files, args);
    EXPECT_EQ(run.status, kExitFailure) << c.told;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_TRUE(files.files.empty()) << c.told;
  }
}

// With a folder of elevation tiles, the gradients of the heights: a tile
// rising northwards by a metre a sample (about 11 per mille), under a line
// that runs south-west, falls all along.
TEST(ImportCommandTest, GradientsFromElevationTiles) {
  constexpr int kSide = 1201;
  std::string tile;
  tile.reserve(size_t{kSide} * kSide * 2);
  for (int r = 0; r < kSide; ++r) {
    const int height = 400 + (kSide - 1 - r);
    for (int c = 0; c < kSide; ++c) {
      tile += static_cast<char>(height >> 8);
      tile += static_cast<char>(height & 0xFF);
    }
  }
  MemoryFileSystem files;
  files.files["hgt/N47E009.hgt"] = tile;
  const Ran run =
      Tool(files, {"import-osm", kExtract, "S", "1", "--relation", "3949668",
                   "--elevation", "hgt", "-o", "t", "--format", "json"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_GT(json::parse(run.out)["gradients"].get<int>(), 2);
  const std::string& route = files.files["t/S_linea.txt"];
  EXPECT_NE(route.find("pendenza, 0, -"), std::string::npos);
  EXPECT_EQ(route.find("--elevation"), std::string::npos);
  const Ran checked =
      Tool(files, {"check", "t/S_linea.txt", "t/S_1-.txt", "--lang", "en"});
  EXPECT_NE(checked.out.find("0 errors, 0 warnings"), std::string::npos)
      << checked.out;
}

// With a rolling-stock file, the times suit that train too: a freight
// train slower than the default one gets later times, and `run` with it
// finds every stretch kept.
TEST(ImportCommandTest, TimesSuitTheStockGiven) {
  MemoryFileSystem files;
  const std::string stock_path =
      std::string(SCENARIO_SOURCE_DIR) +
      "/tool/common/testdata/railtoolkit/freight.yaml";
  std::ifstream in(stock_path, std::ios::binary);
  files.files["freight.yaml"] =
      std::string(std::istreambuf_iterator<char>(in), {});
  for (const char* folder : {"plain", "freight"}) {
    std::vector<std::string> args = {"import-osm", kExtract,  "S",  "1",
                                     "--relation", "3949668", "-o", folder};
    if (std::string(folder) == "freight") {
      args.insert(args.end(), {"--stock", "freight.yaml"});
    }
    const Ran run = Tool(files, args);
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
  }
  const std::string& plain = files.files["plain/S_1-.txt"];
  const std::string& freight = files.files["freight/S_1-.txt"];
  const auto last_time = [](const std::string& text) {
    const size_t line = text.rfind("stazione,");
    return text.substr(line, text.find("\r\n", line) - line);
  };
  EXPECT_NE(last_time(plain), last_time(freight));
  const Ran run = Tool(files, {"run", "freight/S_linea.txt", "freight/S_1-.txt",
                               "--stock", "freight.yaml", "--format", "json"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  const json doc = json::parse(run.out);
  for (const json& stretch : doc["stretches"]) {
    EXPECT_GE(stretch["margin_seconds"].get<double>(), 0) << stretch.dump();
  }
}

}  // namespace
}  // namespace scenario
