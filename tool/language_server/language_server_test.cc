#include "tool/language_server/language_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "base/memory_file_system.h"
#include "base/platform.h"
#include "base/windows_1252.h"
#include "compiler/author_compile.h"
#include "compiler/compile_for_test.h"
#include "compiler/scenario_generator_for_test.h"
#include "messages/messages.h"
#include "model/diagnostic_codes.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr char kRouteUri[] = "file:///w/R_linea.txt";
constexpr char kTrainUri[] = "file:///w/R_7-.txt";

// A test client: the messages framed as an editor frames them, and the
// server's answers read back.
class LanguageServerTest : public ::testing::Test {
 protected:
  void Send(const json& message) {
    const std::string text = message.dump();
    input_ << "Content-Length: " << text.size() << "\r\n\r\n" << text;
  }
  void Request(int id, const std::string& method, const json& params) {
    Send({{"jsonrpc", "2.0"},
          {"id", id},
          {"method", method},
          {"params", params}});
  }
  void Notify(const std::string& method, const json& params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // Runs the server over everything sent; its messages in order.
  std::vector<json> Serve(int* status) {
    std::istringstream in(input_.str());
    std::ostringstream out;
    *status = ServeLanguageProtocol(in, out, files_, std::nullopt);
    std::vector<json> messages;
    std::istringstream frames(out.str());
    for (std::string header; std::getline(frames, header);) {
      if (!header.starts_with("Content-Length: ")) return {};  // not protocol
      const size_t length = std::stoul(header.substr(16));
      std::string blank;
      std::getline(frames, blank);
      std::string body(length, '\0');
      frames.read(body.data(), static_cast<std::streamsize>(length));
      messages.push_back(json::parse(body));
    }
    return messages;
  }
  static json Position(const char* uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}},
            {"position", {{"line", line}, {"character", character}}}};
  }

  std::ostringstream input_;
  MemoryFileSystem files_;
};

// Items are read as the compile reads them: a quoted signboard text holds
// its comma, and hover anywhere in it names the text field.
TEST_F(LanguageServerTest, HoverInsideAQuotedItem) {
  const std::string line = "cartello_indicatore, 100, \"(P.L.Km)(1,000)\"";
  files_.files["/w/R_linea.txt"] = line + "\r\n";
  Request(0, "initialize", json::object());
  Request(1, "textDocument/hover", Position(kRouteUri, 0, 38));
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 2u);
  const json& result = messages[1]["result"];
  ASSERT_FALSE(result.is_null()) << messages[0];
  EXPECT_NE(result["contents"]["value"].get<std::string>().find("testo"),
            std::string::npos)
      << result;
  EXPECT_EQ(result["range"]["start"]["character"], 26);
  EXPECT_EQ(result["range"]["end"]["character"], static_cast<int>(line.size()));
}

// Blank lines and lines of blanks hold no items: the outline passes them.
TEST_F(LanguageServerTest, TheOutlinePassesBlankLines) {
  files_.files["/w/R_7-.txt"] =
      "[stazioni]\r\n\r\n   \r\nstazione, 0, 1, 0, 0, 0, \"A\"\r\n\r\n";
  Request(0, "initialize", json::object());
  Request(1, "textDocument/documentSymbol",
          {{"textDocument", {{"uri", kTrainUri}}}});
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 2u);
  ASSERT_EQ(messages[1]["result"].size(), 1u) << messages[1];
  EXPECT_EQ(messages[1]["result"][0]["name"], "A (0 m)");
}

// The server publishes what a check of the same texts finds, each at its
// line, in both texts: for generated scenarios, tidy and wild, and for the
// codes that stand at no line of their own (a reserved value, a cell's).
TEST_F(LanguageServerTest, PublishesWhatCheckFinds) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {RouteWithBody(""), TrainWith("segnale, 0, 1,4,0,0,0,0,0,0,0,0\r\n")},
      {RouteWithBody(""),
       TrainWith("segnale, 2750, 1,4,0,0,0,0,0,0,0,0\r\n"
                 "segnale, 2800, 1,4,0,0,0,0,0,0,0,0\r\n"
                 "segnale, 2850, 1,4,0,0,0,0,0,0,0,0\r\n"
                 "rallentamento, 3100, 30, 100, 0, 0, 0\r\n")}};
  for (uint64_t seed = 0; seed < 20; ++seed) {
    ScenarioGenerator generator(seed, seed % 2 == 1);
    std::string route, train;
    generator.Make(&route, &train);
    pairs.push_back({route, train});
  }
  for (const auto& [route, train] : pairs) {
    // What check finds, as "file:line code message", a line of 0 shown at
    // the text's first, as an editor shows it.
    std::multiset<std::string> found;
    const AuthorCompile checked = CompileAuthorTexts(
        {route, train, "/w/R_linea.txt", "/w/R_7-.txt", {"R", "7"}});
    for (const Diagnostic& d : checked.diagnostics) {
      found.insert(
          d.site.file + ":" + std::to_string(std::max(d.site.line, 1)) + " " +
          std::to_string(d.code) + " " + MessageFor(d, Language::kItalian));
    }
    files_.files["/w/R_linea.txt"] = route;
    files_.files["/w/R_7-.txt"] = train;
    input_.str("");
    Request(0, "initialize", json::object());
    Notify("textDocument/didSave", {{"textDocument", {{"uri", kRouteUri}}}});
    int status = -1;
    std::multiset<std::string> published;
    for (const json& m : Serve(&status)) {
      if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
      const std::string file =
          m["params"]["uri"] == kRouteUri ? "/w/R_linea.txt" : "/w/R_7-.txt";
      for (const json& d : m["params"]["diagnostics"]) {
        published.insert(
            file + ":" +
            std::to_string(d["range"]["start"]["line"].get<int>() + 1) + " " +
            std::to_string(d["code"].get<int>()) + " " +
            d["message"].get<std::string>());
      }
    }
    EXPECT_EQ(published, found) << route << train;
  }
}

TEST_F(LanguageServerTest, ASessionFromInitializeToExit) {
  std::string train = EmbeddedTrain();
  train.replace(train.find("stazione,    5450"), 17, "stazione,    5475");
  files_.files["/w/R_linea.txt"] = EmbeddedRoute();  // saved, not open
  const json snippets = {
      {"textDocument",
       {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}};
  Request(1, "initialize", {{"capabilities", snippets}});
  Notify("initialized", json::object());
  // The unsaved text in the editor counts, not the one on disk.
  Notify("textDocument/didOpen", {{"textDocument",
                                   {{"uri", kTrainUri},
                                    {"languageId", "scenario"},
                                    {"version", 1},
                                    {"text", train}}}});
  Notify("textDocument/didChange",
         {{"textDocument", {{"uri", kTrainUri}, {"version", 2}}},
          {"contentChanges", {{{"text", EmbeddedTrain()}}}}});
  // "pendenza,  1000,   -4" is the route's eleventh line... as the file has
  // it: find it.
  const std::string route = EmbeddedRoute();
  const int gradient_line = static_cast<int>(std::count(
      route.begin(), route.begin() + route.find("pendenza,  1000"), '\n'));
  Request(2, "textDocument/hover", Position(kRouteUri, gradient_line, 19));
  Request(3, "textDocument/hover", Position(kRouteUri, gradient_line, 2));
  Request(4, "textDocument/completion", Position(kTrainUri, 3, 0));
  Request(5, "textDocument/documentSymbol",
          {{"textDocument", {{"uri", kTrainUri}}}});
  Request(6, "shutdown", nullptr);
  Notify("exit", nullptr);
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  EXPECT_EQ(status, 0);
  ASSERT_GE(messages.size(), 9u);
  EXPECT_TRUE(messages[0]["result"]["capabilities"]["hoverProvider"]);

  // On opening: the station off the grid, at its field.
  const json& opened = messages[2];
  EXPECT_EQ(opened["params"]["uri"], kTrainUri);
  ASSERT_EQ(opened["params"]["diagnostics"].size(), 1u);
  const json& d = opened["params"]["diagnostics"][0];
  EXPECT_EQ(d["code"], 8);
  EXPECT_EQ(d["severity"], 1);
  const int line = static_cast<int>(std::count(
      train.begin(), train.begin() + train.find("stazione,    5475"), '\n'));
  EXPECT_EQ(d["range"]["start"]["line"], line);
  EXPECT_EQ(d["range"]["start"]["character"], 13);
  EXPECT_EQ(d["range"]["end"]["character"], 17);
  // After the change the fault is gone; the last stretch's time, too short
  // for the default train, is still told.
  ASSERT_EQ(messages[4]["params"]["diagnostics"].size(), 1u);
  EXPECT_EQ(messages[4]["params"]["diagnostics"][0]["code"], 228);

  EXPECT_EQ(messages[5]["result"]["contents"]["value"],
            "pendenza -4 ‰, da -100 a 155\n\nin salita se positiva");
  EXPECT_NE(messages[6]["result"]["contents"]["value"].get<std::string>().find(
                "pendenza"),
            std::string::npos);
  bool station = false;
  for (const json& item : messages[7]["result"]) {
    station |= item["label"] == "stazione" &&
               item["insertText"].get<std::string>().starts_with(
                   "stazione, ${1:progressiva}, ${2:tipo}");
  }
  EXPECT_TRUE(station);
  const json& symbols = messages[8]["result"];
  ASSERT_FALSE(symbols.empty());
  EXPECT_EQ(symbols[0]["name"], "VALDORSIO (0 m)");
  EXPECT_EQ(messages.back()["id"], 6);
}

TEST_F(LanguageServerTest, ExitWithoutShutdownEndsWithStatusOne) {
  Request(1, "initialize", json::object());
  Request(2, "workspace/unknown", json::object());
  Notify("exit", nullptr);
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1]["error"]["code"], -32601);
}

// A text past any route's is not compiled, and a message past any text's
// is passed over unread; the session goes on after both.
TEST_F(LanguageServerTest, TextsAndMessagesWithinBounds) {
  Request(1, "initialize", json::object());
  Notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", kRouteUri},
            {"version", 1},
            {"text", std::string(kLongestDocument + 1, ' ')}}}});
  input_ << "Content-Length: " << kLongestMessage + 1 << "\r\n\r\n"
         << std::string(kLongestMessage + 1, '{');
  Request(2, "shutdown", nullptr);
  Notify("exit", nullptr);
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[1]["method"], "textDocument/publishDiagnostics");
  const json& said = messages[1]["params"]["diagnostics"];
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0]["message"].get<std::string>().find("8 MiB"),
            std::string::npos)
      << said;
  EXPECT_EQ(messages[2]["error"]["code"], -32600);
  EXPECT_EQ(messages[3]["id"], 2);
  EXPECT_EQ(status, 0);
}

TEST_F(LanguageServerTest, MessagesOfTheWrongShapeAreRefusedOneByOne) {
  // Before `initialize`: the protocol's own error, and a notification is
  // dropped.
  Request(1, "textDocument/hover", Position(kRouteUri, 0, 0));
  Notify("textDocument/didOpen", {{"textDocument", 7}});
  Request(2, "initialize", json::object());
  Send({{"jsonrpc", "2.0"}, {"id", 3}, {"method", 5}});
  Notify("textDocument/didOpen", {{"textDocument", 7}});
  input_ << "Content-Length: 4\r\n\r\n[1,2";
  Request(4, "textDocument/hover", Position("file:///x%zz%2", -5, -1));
  Request(5, "shutdown", nullptr);
  Notify("exit", nullptr);
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 7u);
  EXPECT_EQ(messages[0]["error"]["code"], -32002);
  EXPECT_EQ(messages[1]["id"], 2);
  EXPECT_EQ(messages[2]["error"]["code"], -32600);
  EXPECT_EQ(messages[3]["error"]["code"], -32600);
  EXPECT_EQ(messages[4]["error"]["code"], -32700);
  EXPECT_TRUE(messages[5]["result"].is_null());
  EXPECT_EQ(status, 0);
}

// The server follows the editor: its language, whether it takes snippets,
// what may stand where the cursor is, a closed text's diagnostics
// cleared, and quick fixes for the mistakes that know their fix.
TEST_F(LanguageServerTest, TheServerFollowsTheEditor) {
  files_.files["/w/R_linea.txt"] =
      "[generale]\r\nlunghezza percorso, 5000\r\n[curve]\r\npendnza, 100, "
      "1\r\n[fine]\r\n";
  files_.files["/w/R_7-.txt"] =
      "[generale]\r\nvelocita, 1,000, 80\r\n[fine]\r\n";
  Request(1, "initialize", {{"locale", "en-GB"}});
  Request(2, "textDocument/completion", Position(kRouteUri, 1, 0));
  Request(3, "textDocument/completion", Position(kRouteUri, 3, 0));
  Request(4, "textDocument/codeAction",
          {{"textDocument", {{"uri", kRouteUri}}},
           {"range",
            {{"start", {{"line", 3}, {"character", 0}}},
             {"end", {{"line", 3}, {"character", 0}}}}}});
  Request(5, "textDocument/codeAction",
          {{"textDocument", {{"uri", kTrainUri}}},
           {"range",
            {{"start", {{"line", 1}, {"character", 0}}},
             {"end", {{"line", 1}, {"character", 0}}}}}});
  Notify("textDocument/didOpen",
         {{"textDocument", {{"uri", kTrainUri}, {"text", "[generale]\r\n"}}}});
  Notify("textDocument/didClose", {{"textDocument", {{"uri", kTrainUri}}}});
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 8u);

  std::set<std::string> general, body;
  for (const json& item : messages[1]["result"]) {
    general.insert(item["label"].get<std::string>());
    EXPECT_EQ(item["insertTextFormat"], 1) << item;  // no snippets asked
  }
  for (const json& item : messages[2]["result"]) {
    body.insert(item["label"].get<std::string>());
  }
  EXPECT_TRUE(general.count("lunghezza percorso"));
  EXPECT_FALSE(general.count("pendenza"));
  EXPECT_TRUE(body.count("pendenza"));
  EXPECT_TRUE(body.count("curvad3"));
  EXPECT_FALSE(body.count("lunghezza percorso"));

  const json& keyword = messages[3]["result"];
  ASSERT_EQ(keyword.size(), 1u) << keyword;
  EXPECT_EQ(keyword[0]["title"], "Write \"pendenza\"");
  const json& edit = keyword[0]["edit"]["changes"][kRouteUri][0];
  EXPECT_EQ(edit["newText"], "pendenza");
  EXPECT_EQ(edit["range"]["end"]["character"], 7);
  const json& thousands = messages[4]["result"];
  ASSERT_EQ(thousands.size(), 1u) << thousands;
  const json& digits = thousands[0]["edit"]["changes"][kTrainUri][0];
  EXPECT_EQ(digits["newText"], "1000");
  EXPECT_EQ(digits["range"]["start"]["character"], 10);
  EXPECT_EQ(digits["range"]["end"]["character"], 15);

  // Opened, then closed: its diagnostics are cleared.
  EXPECT_EQ(messages.back()["params"]["uri"], kTrainUri);
  EXPECT_TRUE(messages.back()["params"]["diagnostics"].empty());
}

// A station line tells the least time from the station before; where the
// timetable leaves less, warning 228 comes with a fix that writes a time
// that keeps it, which then checks clean of it.
TEST_F(LanguageServerTest, StationTimesFromTheTrainsRun) {
  files_.files["/w/R_linea.txt"] = EmbeddedRoute();
  files_.files["/w/R_7-.txt"] = EmbeddedTrain();
  const std::string train = EmbeddedTrain();
  const int line = static_cast<int>(std::count(
      train.begin(), train.begin() + train.find("stazione,   65150"), '\n'));
  Request(1, "initialize", {{"locale", "en"}});
  Request(2, "textDocument/hover", Position(kTrainUri, line, 2));
  Request(3, "textDocument/codeAction",
          {{"textDocument", {{"uri", kTrainUri}}},
           {"range",
            {{"start", {{"line", line}, {"character", 0}}},
             {"end", {{"line", line}, {"character", 0}}}}}});
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 3u);
  const std::string hover = messages[1]["result"]["contents"]["value"];
  EXPECT_NE(hover.find("least time from ZERBIOLA: 8:09.6 with the train "
                       "E.464 + 4 Vivalto (8:35.0 with a 5% allowance)"),
            std::string::npos)
      << hover;
  const json& fixes = messages[2]["result"];
  ASSERT_EQ(fixes.size(), 1u) << fixes;
  EXPECT_EQ(fixes[0]["title"], "Write the time 7:18:38: the least time and 5%");
  const json& edit = fixes[0]["edit"]["changes"][kTrainUri][0];
  // ZERBIOLA leaves at 7:10:03; RONSALE is the last station: no dwell.
  EXPECT_EQ(edit["newText"], "7,18, 38");
  std::string fixed = train;
  const size_t at = fixed.find("7,18, 0, RONSALE");
  ASSERT_NE(at, std::string::npos);
  fixed.replace(at, 7, "7,18, 38");
  const AuthorCompile again = CompileAuthorTexts(
      {EmbeddedRoute(), fixed, "R_linea.txt", "R_7-.txt", {"R", "7"}});
  for (const Diagnostic& d : again.diagnostics) {
    EXPECT_NE(d.code, kStockCannotKeepTime)
        << MessageFor(d, Language::kEnglish);
  }
}

// The URIs editors send for a train text opened alone, on the system the
// test runs on: the route beside it is found, and each text's diagnostics
// go to the URI the editor knows it by.
TEST_F(LanguageServerTest, EditorsUrisFindThePair) {
  struct Case {
    bool windows;
    const char* train_uri;  // as VS Code, Neovim or Emacs sends it
    const char* folder;     // where the texts are
    const char* route_uri;  // as the server names the route
  } cases[] = {
      {true, "file:///c%3A/Users/ana/Citt%C3%A0/R_7-.txt",
       "C:/Users/ana/Citt\xC3\xA0",
       "file:///C:/Users/ana/Citt%C3%A0/R_linea.txt"},
      {true, "file:///C:/Users/ana/R_7-.txt", "C:/Users/ana",
       "file:///C:/Users/ana/R_linea.txt"},
      {true, "file://server/share/R_7-.txt", "//server/share",
       "file://server/share/R_linea.txt"},
      {false, "file:///home/ana/Citt%C3%A0%20%231/R_7-.txt",
       "/home/ana/Citt\xC3\xA0 #1",
       "file:///home/ana/Citt%C3%A0%20%231/R_linea.txt"},
  };
  for (const Case& c : cases) {
    if (c.windows != kWindowsFileNames) continue;
    std::string train = EmbeddedTrain();
    train.replace(train.find("stazione,    5450"), 17, "stazione,    5475");
    files_.files[std::string(c.folder) + "/R_linea.txt"] =
        RouteWithBody("pendnza, 100, 1\r\n");
    input_.str("");
    Request(1, "initialize", json::object());
    Notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", c.train_uri}, {"version", 1}, {"text", train}}}});
    int status = -1;
    std::map<std::string, std::set<int>> codes;
    for (const json& m : Serve(&status)) {
      if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
      for (const json& d : m["params"]["diagnostics"]) {
        codes[m["params"]["uri"]].insert(d["code"].get<int>());
      }
    }
    EXPECT_TRUE(codes[c.train_uri].count(8)) << c.train_uri;
    EXPECT_TRUE(codes[c.route_uri].count(kUnknownKeyword)) << c.route_uri;
  }
}

// A text in the simulator's code page, every byte 0x80 to 0xFF it defines
// among its letters, reaches the server in UTF-8 and gets exactly what
// check gives the file; a character the code page lacks is told at its
// place.
TEST_F(LanguageServerTest, Windows1252ThroughTheProtocol) {
  std::string high;
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (FromWindows1252(std::string(1, static_cast<char>(b))) != "?") {
      high += static_cast<char>(b);
    }
  }
  std::string train = EmbeddedTrain();
  train.replace(train.find("MORLANZONE"), 10, "CITT\xC0");
  train.insert(train.find("[stazioni]"), "-- " + high + "\r\n");
  const std::string route = EmbeddedRoute();
  std::multiset<std::string> checked;
  for (const Diagnostic& d :
       CompileAuthorTexts(
           {route, train, "/w/R_linea.txt", "/w/R_7-.txt", {"R", "7"}})
           .diagnostics) {
    if (d.site.file == "/w/R_7-.txt") {
      checked.insert(std::to_string(d.site.line) + " " +
                     std::to_string(d.code) + " " +
                     MessageFor(d, Language::kItalian));
    }
  }
  files_.files["/w/R_linea.txt"] = route;
  const std::string sent = FromWindows1252(train);
  const size_t omega = sent.find("-- ") + 3;
  Request(1, "initialize", json::object());
  Notify("textDocument/didOpen",
         {{"textDocument", {{"uri", kTrainUri}, {"text", sent}}}});
  Notify("textDocument/didChange",
         {{"textDocument", {{"uri", kTrainUri}}},
          {"contentChanges",
           {{{"text", sent.substr(0, omega) + "\xF0\x9F\x9A\x82\xCE\xA9" +
                          sent.substr(omega)}}}}});
  int status = -1;
  std::vector<json> published;
  for (const json& m : Serve(&status)) {
    if (m.value("method", "") == "textDocument/publishDiagnostics" &&
        m["params"]["uri"] == kTrainUri) {
      published.push_back(m["params"]["diagnostics"]);
    }
  }
  ASSERT_EQ(published.size(), 2u);
  std::multiset<std::string> served;
  for (const json& d : published[0]) {
    served.insert(std::to_string(d["range"]["start"]["line"].get<int>() + 1) +
                  " " + std::to_string(d["code"].get<int>()) + " " +
                  d["message"].get<std::string>());
  }
  EXPECT_EQ(served, checked);
  // The train and the omega after "-- ", in UTF-16 units: two and one.
  std::vector<std::pair<int, int>> told;
  for (const json& d : published[1]) {
    if (d["code"] == kNotWindows1252) {
      told.push_back({d["range"]["start"]["character"].get<int>(),
                      d["range"]["end"]["character"].get<int>()});
    }
  }
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{3, 5}, {5, 6}}));
}

// Positions in the units the client counts: UTF-16 by default, UTF-8
// where it offers them; a quick fix names the version it was made for.
TEST_F(LanguageServerTest, PositionsInTheClientsUnits) {
  const std::string route =
      "[generale]\r\nlunghezza percorso, 5000\r\n[curve]\r\n"
      "p\xC3\xA8ndenza, 2000, 5\r\n"
      "cartello_indicatore, 1000, \"Citt\xC3\xA0\"\r\n[fine]\r\n";
  for (const bool utf8 : {false, true}) {
    input_.str("");
    json capabilities = {
        {"workspace", {{"workspaceEdit", {{"documentChanges", true}}}}}};
    if (utf8) {
      capabilities["general"] = {{"positionEncodings", {"utf-8", "utf-16"}}};
    }
    Request(1, "initialize", {{"capabilities", capabilities}});
    Notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", kRouteUri}, {"version", 7}, {"text", route}}}});
    Request(2, "textDocument/codeAction",
            {{"textDocument", {{"uri", kRouteUri}}},
             {"range",
              {{"start", {{"line", 3}, {"character", 0}}},
               {"end", {{"line", 3}, {"character", 0}}}}}});
    Request(3, "textDocument/hover", Position(kRouteUri, 4, 30));
    int status = -1;
    const std::vector<json> messages = Serve(&status);
    ASSERT_EQ(messages.size(), 4u);
    ASSERT_EQ(messages[2]["result"].size(), 1u) << messages[1] << messages[2];
    EXPECT_EQ(messages[0]["result"]["capabilities"]["positionEncoding"],
              utf8 ? "utf-8" : "utf-16");
    const json& fix = messages[2]["result"][0]["edit"]["documentChanges"][0];
    EXPECT_EQ(fix["textDocument"]["version"], 7);
    EXPECT_EQ(fix["edits"][0]["newText"], "pendenza");
    EXPECT_EQ(fix["edits"][0]["range"]["end"]["character"], utf8 ? 9 : 8);
    EXPECT_EQ(messages[3]["result"]["range"]["start"]["character"], 27)
        << messages[3];
    EXPECT_EQ(messages[3]["result"]["range"]["end"]["character"],
              utf8 ? 35 : 34);
  }
}

// Positions past any text, a header without its end, requests after
// shutdown, a second initialize and an id of no kind are each answered,
// none hangs or grows without bound.
TEST_F(LanguageServerTest, ProtocolHygiene) {
  Request(1, "initialize", json::object());
  Request(2, "textDocument/completion", Position(kRouteUri, 2147483647, 0));
  Request(3, "textDocument/hover", Position(kRouteUri, 2147483647, 2147483647));
  Request(4, "initialize", json::object());
  Send({{"jsonrpc", "2.0"}, {"id", {{"a", 1}}}, {"method", "shutdown"}});
  Request(5, "shutdown", nullptr);
  Request(6, "textDocument/hover", Position(kRouteUri, 0, 0));
  input_ << std::string(8 << 20, 'x');
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 7u);
  EXPECT_TRUE(messages[1]["result"].is_array());
  EXPECT_TRUE(messages[2]["result"].is_null());
  EXPECT_EQ(messages[3]["error"]["code"], -32600);
  EXPECT_EQ(messages[4]["error"]["code"], -32600);
  EXPECT_TRUE(messages[4]["id"].is_null());
  EXPECT_TRUE(messages[5]["result"].is_null());
  EXPECT_EQ(messages[6]["error"]["code"], -32600);
  EXPECT_EQ(status, 0);
}

// An unsaved buffer is compiled from its text alone, under its own URI;
// another scheme's file is never looked for on the disk.
TEST_F(LanguageServerTest, UnsavedBuffersAreTheirTextAlone) {
  files_.files["untitled:Untitled-1"] = EmbeddedRoute();  // never read
  Request(1, "initialize", json::object());
  Notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", "untitled:Untitled-1"},
            {"text", RouteWithBody("pendnza, 100, 1\r\n")}}}});
  Request(2, "textDocument/hover", Position("https://x.org/R_linea.txt", 0, 0));
  int status = -1;
  const std::vector<json> messages = Serve(&status);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1]["params"]["uri"], "untitled:Untitled-1");
  EXPECT_EQ(messages[1]["params"]["diagnostics"][0]["code"], kUnknownKeyword);
  EXPECT_TRUE(messages[2]["result"].is_null());
}

}  // namespace
}  // namespace scenario
