#include "tool/language_server/language_server.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <tuple>

#include "base/file_names.h"
#include "base/line_index.h"
#include "base/platform.h"
#include "base/windows_1252.h"
#include "compiler/author_compile.h"
#include "compiler/source_lines.h"
#include "messages/package_words.h"
#include "model/curve_classes.h"
#include "model/diagnostic_codes.h"
#include "model/rolling_stock.h"
#include "model/timetable.h"
#include "model/train_run.h"
#include "tool/common/line_items.h"
#include "tool/common/station_times.h"
#include "tool/language_server/file_uri.h"

namespace scenario {
namespace {

using nlohmann::json;

// LSP's severities: 1 error, 2 warning, 3 information.
int SeverityOf(Diagnostic::Severity severity) {
  switch (severity) {
    case Diagnostic::Severity::kError:
      return 1;
    case Diagnostic::Severity::kWarning:
      return 2;
    case Diagnostic::Severity::kNote:
      return 3;
  }
  return 1;
}

// One character of a UTF-8 text at `i` and its length in bytes; a byte
// that starts no sequence is one character, as the conversion to
// Windows-1252 takes it.
char32_t CharacterAt(std::string_view text, size_t i, size_t* length) {
  *length = Utf8SequenceLength(text, i);
  if (*length == 0) {
    *length = 1;
    return 0xFFFD;
  }
  const auto lead = static_cast<unsigned char>(text[i]);
  char32_t c = *length == 1 ? lead : lead & (0x7F >> *length);
  for (size_t k = 1; k < *length; ++k) {
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  return c;
}

// A line's characters in the client's code units: UTF-8 bytes, or UTF-16
// units (two for a character past U+FFFF). The compile counts characters:
// a Windows-1252 text has one byte each.
class Units {
 public:
  Units(std::string_view shown_line, bool utf8) {
    int units = 0;
    starts_.push_back(0);
    for (size_t i = 0, length = 0; i < shown_line.size(); i += length) {
      const char32_t c = CharacterAt(shown_line, i, &length);
      units += utf8 ? static_cast<int>(length) : (c > 0xFFFF ? 2 : 1);
      starts_.push_back(units);
    }
  }
  // Where character `column` (0-based) starts; past the end, the end.
  int ToClient(int column) const {
    const size_t at = static_cast<size_t>(std::max(column, 0));
    return starts_[std::min(at, starts_.size() - 1)];
  }
  // The character the client's position falls in; past the end, the end.
  int FromClient(int64_t units) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), units);
    return static_cast<int>(after - starts_.begin()) - 1;
  }

 private:
  std::vector<int> starts_;  // units before each character, and in all
};

// A position's number as the client sent it, within what a line and a
// character can be: never past 2^31 - 2, so that one more fits.
int PositionNumber(const json& position, const char* name) {
  if (!position.is_object() || !position.contains(name) ||
      !position[name].is_number_integer()) {
    return 0;
  }
  return static_cast<int>(std::clamp<int64_t>(position[name].get<int64_t>(), 0,
                                              (int64_t{1} << 31) - 2));
}

// A route text that has not been saved where its name would say so: one
// that gives the route's length.
bool ReadsAsRoute(std::string_view text) {
  return ContainsAnyCase(text, "percorso") &&
         ContainsAnyCase(text, "lunghezza");
}

// The kind of line a key item names, among the lines of its text.
const SourceLine* LineNamed(const std::string& key, bool route) {
  if (IsComment(key)) return nullptr;
  for (const SourceLine& line : kSourceLines) {
    if ((line.phase == Phase::kTrain) == route) continue;
    if (Names(line, key)) return &line;
  }
  return nullptr;
}

bool IsRoute(const std::string& path) {
  return path.ends_with(kRouteSourceSuffix);
}

json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

}  // namespace

std::string LanguageServer::KeyOf(const std::string& uri) const {
  return PathOfUri(uri, kWindowsFileNames).value_or(uri);
}

std::string LanguageServer::UriOf(const std::string& key) const {
  if (auto it = open_.find(key); it != open_.end()) return it->second.uri;
  return UriOfPath(key, kWindowsFileNames);
}

bool LanguageServer::Text(const std::string& path, std::string* text,
                          std::string* shown) {
  if (auto it = open_.find(path); it != open_.end()) {
    *text = it->second.text;
    if (shown != nullptr) *shown = it->second.shown;
    return true;
  }
  if (!files_.Read(path, text).ok()) return false;
  // As the editor shows a text of the simulator's code page.
  if (shown != nullptr) *shown = FromWindows1252(*text);
  return true;
}

std::optional<LanguageServer::Pair> LanguageServer::Diagnose(
    const std::string& path) {
  Pair pair;
  std::string& route_path = pair.route_path;
  std::string& train_path = pair.train_path;
  const auto open = open_.find(path);
  if (open != open_.end() && !open->second.file) {
    // An unsaved buffer: its text alone, nothing read from a disk where it
    // has no place. A train text needs its route: none to compile.
    if (!IsRoute(path) && !ReadsAsRoute(open->second.text)) {
      return std::nullopt;
    }
    route_path = path;
  } else if (IsRoute(path)) {
    route_path = path;
    const std::string route = std::string(RouteNameOf(FileNameOf(path)));
    // The train text beside it: one open in the editor, else on disk.
    std::vector<std::string> names;
    for (const auto& [open, text] : open_) {
      if (FolderOf(open) == FolderOf(path)) names.push_back(FileNameOf(open));
    }
    std::vector<std::string> listed;
    if (files_.List(FolderOf(path), &listed).ok()) {
      names.insert(names.end(), listed.begin(), listed.end());
    }
    for (const std::string& name : names) {
      if (!TrainNumberOf(name, route).empty()) {
        train_path = FolderOf(path) + "/" + name;
        break;
      }
    }
  } else {
    train_path = path;
    const std::string base = FileNameOf(path);
    for (size_t under = base.find('_'); under != std::string::npos;
         under = base.find('_', under + 1)) {
      const std::string candidate = FolderOf(path) + "/" +
                                    base.substr(0, under) +
                                    std::string(kRouteSourceSuffix);
      if (open_.count(candidate) || files_.Exists(candidate)) {
        route_path = candidate;
        break;
      }
    }
  }
  if (route_path.empty() ||
      !Text(route_path, &pair.route_text, &pair.route_shown)) {
    return std::nullopt;
  }
  if (train_path.empty() ||
      !Text(train_path, &pair.train_text, &pair.train_shown)) {
    train_path.clear();
  }
  Identity identity = IdentityOf(route_path, train_path, {});
  if (identity.route_name.empty()) identity.route_name = "R";
  if (identity.train_number.empty()) identity.train_number = "1";
  AuthorCompile all =
      CompileAuthorTexts({pair.route_text, pair.train_text, route_path,
                          train_path.empty() ? "-" : train_path, identity});
  pair.diagnostics = std::move(all.diagnostics);
  pair.scenario = std::move(all.scenario);
  return pair;
}

namespace {

// The items of each line a text's diagnostics fall on, split once: a text
// written on one line costs one reading of that line, not one a
// diagnostic.
class ItemsByLine {
 public:
  explicit ItemsByLine(const std::string& text) : lines_(text) {}
  std::string_view Line(int line) const { return lines_.Line(line); }
  const std::vector<LineItem>& Items(int line) {
    auto it = items_.find(line);
    if (it == items_.end()) {
      it = items_.emplace(line, scenario::Items(lines_.Line(line))).first;
    }
    return it->second;
  }
  // The item a column (0-based) falls in.
  const LineItem* ItemAt(int line, int start) {
    const std::vector<LineItem>& items = Items(line);
    auto after = std::upper_bound(
        items.begin(), items.end(), start,
        [](int at, const LineItem& item) { return at < item.start; });
    if (after == items.begin()) return nullptr;
    const LineItem& item = *std::prev(after);
    return start <= item.end ? &item : nullptr;
  }

 private:
  LineIndex lines_;
  std::map<int, std::vector<LineItem>> items_;
};

json PublishDiagnostics(const std::string& uri, json list) {
  return {{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", uri}, {"diagnostics", std::move(list)}}}};
}

// A character the editor holds that Windows-1252 has no byte for: the
// compile reads it as "?", and the saved text would hold "?" too.
void TellCharactersNotInCodePage(const std::string& shown,
                                 const std::string& text, bool utf8,
                                 Language language, json& list) {
  constexpr int kMostTold = 100;
  int told = 0;
  const LineIndex shown_lines(shown), text_lines(text);
  for (int n = 1; n <= static_cast<int>(shown_lines.count()); ++n) {
    const std::string_view line = shown_lines.Line(n);
    const std::string_view bytes = text_lines.Line(n);
    if (bytes.find('?') == std::string_view::npos) continue;
    const Units units(line, utf8);
    size_t length = 0;
    int column = 0;
    for (size_t i = 0; i < line.size(); i += length, ++column) {
      const char32_t c = CharacterAt(line, i, &length);
      if (c == '?' || static_cast<size_t>(column) >= bytes.size() ||
          bytes[static_cast<size_t>(column)] != '?') {
        continue;
      }
      if (told++ == kMostTold) return;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      Diagnostic d;
      d.severity = Diagnostic::Severity::kWarning;
      d.code = kNotWindows1252;
      d.cause = Diagnostic::Cause::kNotInCodePage;
      d.detail = code;
      list.push_back({{"range", Range(n - 1, units.ToClient(column),
                                      units.ToClient(column + 1))},
                      {"severity", SeverityOf(d.severity)},
                      {"code", d.code},
                      {"source", "scenario-tool"},
                      {"message", MessageFor(d, language)}});
    }
  }
}

}  // namespace

// The diagnostics of the pair the text belongs to, for both texts.
std::vector<json> LanguageServer::Publish(const std::string& uri) {
  const std::optional<Pair> pair = Diagnose(KeyOf(uri));
  if (!pair) return {};
  std::vector<json> notifications;
  for (const auto& [file, text, shown] :
       {std::tuple{pair->route_path, &pair->route_text, &pair->route_shown},
        std::tuple{pair->train_path, &pair->train_text, &pair->train_shown}}) {
    if (file.empty()) continue;
    ItemsByLine lines(*text);
    const LineIndex shown_lines(*shown);
    json list = json::array();
    for (const Diagnostic& d : pair->diagnostics) {
      if (d.site.file != file) continue;
      const int line = std::max(d.site.line, 1) - 1;
      int start = std::max(d.site.column, 1) - 1;
      int end = static_cast<int>(lines.Line(line + 1).size());
      if (d.site.column > 0) {
        if (const LineItem* item = lines.ItemAt(line + 1, start)) {
          end = item->end;
        }
      } else {
        start = 0;
      }
      const Units units(shown_lines.Line(line + 1), utf8_positions_);
      list.push_back({{"range", Range(line, units.ToClient(start),
                                      units.ToClient(std::max(end, start)))},
                      {"severity", SeverityOf(d.severity)},
                      {"code", d.code},
                      {"source", "scenario-tool"},
                      {"message", MessageFor(d, language_)}});
    }
    if (auto it = open_.find(file); it != open_.end()) {
      TellCharactersNotInCodePage(it->second.shown, it->second.text,
                                  utf8_positions_, language_, list);
    }
    notifications.push_back(PublishDiagnostics(UriOf(file), std::move(list)));
  }
  return notifications;
}

json LanguageServer::Hover(const std::string& uri, int line, int at) {
  std::string text, shown;
  if (!Text(KeyOf(uri), &text, &shown)) return nullptr;
  const LineIndex lines(text);
  const Units units(LineIndex(shown).Line(line + 1), utf8_positions_);
  const int character = units.FromClient(at);
  const std::vector<LineItem> items = Items(lines.Line(line + 1));
  if (items.empty()) return nullptr;
  const SourceLine* kind = LineNamed(items[0].text, IsRoute(KeyOf(uri)));
  if (kind == nullptr) return nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    if (character < items[i].start || character > items[i].end) continue;
    std::string words;
    if (i == 0) {
      words = language_ == Language::kItalian ? kind->italian : kind->english;
    } else if (i - 1 < kind->fields.size()) {
      const SourceField& field = kind->fields[i - 1];
      const FieldRef ref = RefOf(field);
      int64_t value = 0;
      std::istringstream number(items[i].text);
      words = field.width != Width::kText && (number >> value)
                  ? FieldValue(ref, value, language_)
                  : FieldName(ref, language_);
      // A range that is any 32-bit number tells an author nothing.
      const bool any_number = field.min == source_fields::kLongMin &&
                              field.max == source_fields::kLongMax;
      if (field.width != Width::kText && !any_number) {
        words += ", " + FieldRange(ref, language_);
      }
      const std::string_view about =
          language_ == Language::kItalian ? field.about_italian : field.about;
      if (!about.empty()) words += "\n\n" + std::string(about);
    } else {
      return nullptr;
    }
    if (kind->kind == LineKind::kStation) {
      const std::string least = LeastTimeWords(KeyOf(uri), line + 1);
      if (!least.empty()) words += "\n\n" + least;
    }
    return {{"contents", {{"kind", "markdown"}, {"value", words}}},
            {"range", Range(line, units.ToClient(items[i].start),
                            units.ToClient(items[i].end))}};
  }
  return nullptr;
}

std::string LanguageServer::LeastTimeWords(const std::string& path, int line) {
  const std::optional<Pair> pair = Diagnose(path);
  if (!pair || pair->train_path != path || pair->scenario.codice_errore != 0) {
    return "";
  }
  const Scenario& s = pair->scenario;
  const Timetable timetable = TimetableOf(s);
  for (size_t j = 1; j < timetable.stations.size(); ++j) {
    const auto site =
        static_cast<size_t>(timetable.stations[j].slot - kFirstStationSlot);
    if (site >= s.station_sites.size() || s.station_sites[site].line != line) {
      continue;
    }
    std::vector<bool> wanted(timetable.stations.size(), false);
    wanted[j] = true;
    const Voce& train = s.voci[kTrainSlot];
    const Stock stock = DefaultStock(train.*general_record::kCoaches,
                                     train.*general_record::kBrakedMass);
    const std::vector<LeastTime> least =
        LeastTimes(s, timetable, stock, MassModel::kStrip, 2, wanted);
    const LeastTime* l = LeastTo(least, j);
    if (l == nullptr || !std::isfinite(l->seconds)) return "";
    return ToolText(
        ToolMessage::kHoverLeastTime, language_,
        {FromWindows1252(timetable.stations[j - 1].name),
         RunningTimeText(l->seconds), stock.name,
         RunningTimeText(std::ceil(l->seconds * (1 + kDefaultAllowance))),
         std::to_string(
             static_cast<int>(std::lround(100 * kDefaultAllowance)))});
  }
  return "";
}

namespace {

// Which part of its text a line stands in: a route's general part runs from
// "[generale]" to the next bracketed item that is no comment.
Phase PhaseAt(const std::string& text, int line, bool route) {
  if (!route) return Phase::kTrain;
  const LineIndex lines(text);
  bool general = false;
  const int last = std::min(line, static_cast<int>(lines.count()));
  for (int n = 1; n <= last; ++n) {
    const std::string_view source = lines.Line(n);
    const size_t first = source.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    const std::string_view key = source.substr(first, source.find(',') - first);
    if (!general) {
      general = ContainsAnyCase(key, source_sections::kGeneral);
    } else if (key.find('[') != std::string_view::npos &&
               key.find(']') != std::string_view::npos && !IsComment(key)) {
      return Phase::kRouteBody;
    }
  }
  return Phase::kRouteGeneral;
}

}  // namespace

json LanguageServer::Completion(const std::string& uri, int line, int at) {
  std::string text, shown;
  Text(KeyOf(uri), &text, &shown);
  const LineIndex lines(text);
  const std::string_view current = lines.Line(line + 1);
  const size_t character = static_cast<size_t>(
      Units(LineIndex(shown).Line(line + 1), utf8_positions_).FromClient(at));
  // Keywords start a line: nothing is offered after its first comma.
  if (current.substr(0, std::min(character, current.size())).find(',') !=
      std::string_view::npos) {
    return json::array();
  }
  // What may stand here: a route's general keywords in its general part,
  // its body's in the body; a curve with its class.
  const Phase phase = PhaseAt(text, line, IsRoute(KeyOf(uri)));
  json items = json::array();
  for (const SourceLine& kind : LinesOf(phase)) {
    std::vector<std::string> keys;
    for (std::string_view spelling : kind.spellings) {
      if (kind.kind != LineKind::kCurve) {
        keys.emplace_back(spelling);
        continue;
      }
      for (int c = 1; c <= kCurveClasses; ++c) {
        keys.push_back(std::string(spelling) + std::to_string(c));
      }
    }
    for (const std::string& key : keys) {
      // The keyword and its fields as placeholders, or the keyword and the
      // comma that starts its fields for a client without snippets.
      std::string insert = key;
      if (!snippets_ && !kind.fields.empty()) insert += ", ";
      for (size_t n = 0; snippets_ && n < kind.fields.size(); ++n) {
        const SourceField& field = kind.fields[n];
        insert += ", ${" + std::to_string(n + 1) + ":" +
                  std::string(language_ == Language::kItalian ? field.italian
                                                              : field.english) +
                  "}";
      }
      json item = {{"label", key},
                   {"kind", 14},  // a keyword
                   {"detail", language_ == Language::kItalian ? kind.italian
                                                              : kind.english},
                   {"insertText", insert},
                   {"insertTextFormat", snippets_ ? 2 : 1}};
      items.push_back(std::move(item));
    }
  }
  return items;
}

json LanguageServer::CodeActions(const std::string& uri, int first, int last) {
  const std::string path = KeyOf(uri);
  const std::optional<Pair> pair = Diagnose(path);
  json actions = json::array();
  if (!pair) return actions;
  const bool route = path == pair->route_path;
  ItemsByLine lines(route ? pair->route_text : pair->train_text);
  const LineIndex shown(route ? pair->route_shown : pair->train_shown);
  for (const Diagnostic& d : pair->diagnostics) {
    const int line = d.site.line - 1;
    if (d.site.file != path || line < first || line > last) continue;
    const std::vector<LineItem>& items = lines.Items(d.site.line);
    const LineItem* at = lines.ItemAt(d.site.line, d.site.column - 1);
    std::string title, replacement;
    int from = 0, to = 0;
    using Cause = Diagnostic::Cause;
    if (d.code == kUnknownKeyword && d.cause == Cause::kOwn &&
        !d.detail.empty() && !items.empty()) {
      title = ToolText(ToolMessage::kFixWrite, language_, {d.detail});
      replacement = d.detail;
      from = items[0].start;
      to = items[0].end;
    } else if ((d.code == kNoGeneralSection || d.code == kEmptyTrain) &&
               d.cause == Cause::kMisspeltHeader && at != nullptr) {
      replacement = std::string(source_sections::kGeneral);
      title = ToolText(ToolMessage::kFixWrite, language_, {replacement});
      from = at->start;
      to = at->end;
    } else if (d.code == kExtraFields && d.cause == Cause::kThousands &&
               items.size() > 2) {
      replacement = items[1].text + items[2].text;
      title = ToolText(ToolMessage::kFixWrite, language_, {replacement});
      from = items[1].start;
      to = items[2].end;
    } else if (d.code == kTextCutAtComma && at != nullptr) {
      const std::string_view rest =
          lines.Line(d.site.line).substr(static_cast<size_t>(at->start));
      // Only a text the reading takes back whole, quotes and all.
      const std::optional<std::string> quoted =
          WrittenText(rest.substr(0, rest.find_last_not_of(" \t") + 1));
      if (!quoted || quoted->front() != '"') continue;
      replacement = *quoted;
      title = ToolText(ToolMessage::kFixQuote, language_);
      from = at->start;
      to = at->start + static_cast<int>(rest.size());
    } else if (d.code == kKeywordGlued && !items.empty()) {
      title = ToolText(ToolMessage::kFixComma, language_, {d.detail});
      replacement = ",";
      from = to = items[0].start + static_cast<int>(d.detail.size());
    } else if (d.code == kStockCannotKeepTime && d.values.size() > 2) {
      const std::optional<LineEdit> time =
          StationTimeEdit(lines.Line(d.site.line), d.values[2]);
      if (!time) continue;
      from = time->start;
      to = time->end;
      replacement = time->text;
      const ClockFields clock = ClockOf(d.values[2]);
      title = ToolText(ToolMessage::kFixTime, language_,
                       {ClockText(static_cast<int>(clock.hours),
                                  static_cast<int>(clock.minutes),
                                  static_cast<int>(clock.seconds)),
                        std::to_string(static_cast<int>(
                            std::lround(100 * kDefaultAllowance)))});
    } else {
      continue;
    }
    const Units units(shown.Line(d.site.line), utf8_positions_);
    const int column = units.ToClient(std::max(d.site.column, 1) - 1);
    json diagnostic = {{"range", Range(line, column, column)},
                       {"code", d.code},
                       {"message", MessageFor(d, language_)}};
    // The text as the editor holds it, for the version it was read from
    // where the editor can tell.
    const json edits = json::array(
        {{{"range", Range(line, units.ToClient(from), units.ToClient(to))},
          {"newText", FromWindows1252(replacement)}}});
    const auto open = open_.find(path);
    json edit;
    if (document_changes_ && open != open_.end() &&
        open->second.version.is_number_integer()) {
      edit = {
          {"documentChanges",
           json::array({{{"textDocument",
                          {{"uri", uri}, {"version", open->second.version}}},
                         {"edits", edits}}})}};
    } else {
      edit = {{"changes", {{uri, edits}}}};
    }
    actions.push_back({{"title", title},
                       {"kind", "quickfix"},
                       {"diagnostics", json::array({diagnostic})},
                       {"edit", std::move(edit)}});
  }
  return actions;
}

void LanguageServer::Initialize(const json& params) {
  initialized_ = true;
  const json capabilities = params.value("capabilities", json::object());
  const json* completion = &capabilities;
  for (const char* key : {"textDocument", "completion", "completionItem"}) {
    completion = completion->is_object() && completion->contains(key)
                     ? &(*completion)[key]
                     : nullptr;
    if (completion == nullptr) break;
  }
  snippets_ = completion != nullptr && completion->is_object() &&
              completion->value("snippetSupport", false);
  const auto at = [&](std::initializer_list<const char*> keys) {
    const json* node = &capabilities;
    for (const char* key : keys) {
      if (!node->is_object() || !node->contains(key)) return json();
      node = &(*node)[key];
    }
    return *node;
  };
  const json encodings = at({"general", "positionEncodings"});
  utf8_positions_ =
      encodings.is_array() &&
      std::find(encodings.begin(), encodings.end(), "utf-8") != encodings.end();
  document_changes_ =
      at({"workspace", "workspaceEdit", "documentChanges"}) == true;
  // The editor's locale, unless the command line asked for a language.
  const std::string locale = params.value("locale", "");
  if (!language_asked_ && locale.starts_with("en")) {
    language_ = Language::kEnglish;
  }
  if (!language_asked_ && locale.starts_with("it")) {
    language_ = Language::kItalian;
  }
}

json LanguageServer::Symbols(const std::string& uri) {
  std::string text, shown;
  if (!Text(KeyOf(uri), &text, &shown)) return json::array();
  const bool route = IsRoute(KeyOf(uri));
  const LineIndex lines(text), shown_lines(shown);
  json symbols = json::array();
  for (int n = 1; n <= static_cast<int>(lines.count()); ++n) {
    const std::string_view source = lines.Line(n);
    const std::vector<LineItem> items = Items(source);
    if (items.empty()) continue;  // a blank line
    const SourceLine* kind = LineNamed(items[0].text, route);
    if (kind == nullptr) continue;
    std::string name;
    int symbol_kind = 0;
    const std::string at = items.size() > 1 ? items[1].text : "";
    switch (kind->kind) {
      case LineKind::kStation:
        name = items.back().text + " (" + at + " m)";
        symbol_kind = 5;  // a class: the outline's biggest marks
        break;
      case LineKind::kSignal:
        name = "segnale " + at;
        symbol_kind = 20;
        break;
      case LineKind::kSlowDown:
        name = "rallentamento " + at;
        symbol_kind = 20;
        break;
      case LineKind::kSignboard:
        name = (items.size() > 2 ? items[2].text : "") + " (" + at + " m)";
        symbol_kind = 15;
        break;
      default:
        continue;
    }
    const Units units(shown_lines.Line(n), utf8_positions_);
    const json range =
        Range(n - 1, 0, units.ToClient(static_cast<int>(source.size())));
    symbols.push_back({{"name", Shown(name)},
                       {"kind", symbol_kind},
                       {"range", range},
                       {"selectionRange", range}});
  }
  return symbols;
}

std::vector<json> LanguageServer::Handle(const json& message) {
  const std::string method = message.value("method", "");
  const json id = message.contains("id") ? message["id"] : json(nullptr);
  const json params = message.value("params", json::object());
  auto reply = [&](const json& result) {
    return std::vector<json>{
        {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}};
  };
  auto refuse = [&](int code, const char* why) {
    return std::vector<json>{{{"jsonrpc", "2.0"},
                              {"id", id},
                              {"error", {{"code", code}, {"message", why}}}}};
  };
  // An id is a number or a string: anything else names no request.
  if (message.contains("id") && !id.is_number_integer() && !id.is_string()) {
    return {{{"jsonrpc", "2.0"},
             {"id", nullptr},
             {"error", {{"code", -32600}, {"message", "invalid request id"}}}}};
  }
  if (method == "initialize") {
    if (initialized_) return refuse(-32600, "already initialized");
    Initialize(params);
    return reply({{"capabilities",
                   {{"positionEncoding", utf8_positions_ ? "utf-8" : "utf-16"},
                    {"textDocumentSync", 1},
                    {"hoverProvider", true},
                    {"completionProvider", json::object()},
                    {"documentSymbolProvider", true},
                    {"codeActionProvider", true}}},
                  {"serverInfo", {{"name", "scenario-tool"}}}});
  }
  if (!initialized_ && method != "exit") {
    // Before `initialize` a request gets the protocol's own error, and a
    // notification is dropped.
    if (id.is_null()) return {};
    return {
        {{"jsonrpc", "2.0"},
         {"id", id},
         {"error", {{"code", -32002}, {"message", "server not initialized"}}}}};
  }
  if (method == "exit") {
    exited_ = true;
    return {};
  }
  // After `shutdown` only `exit` is served; a notification is dropped.
  if (shut_down_) {
    if (id.is_null()) return {};
    return refuse(-32600, "server shut down");
  }
  if (method == "shutdown") {
    shut_down_ = true;
    return reply(nullptr);
  }
  const std::string uri = params.contains("textDocument")
                              ? params["textDocument"].value("uri", "")
                              : "";
  // The text as the editor sends it, and as the compile reads it: in the
  // simulator's code page, a byte a character.
  const auto hold = [&](const std::string& shown, const json& version) {
    Document& document = open_[KeyOf(uri)];
    document.uri = uri;
    document.version = version;
    document.shown = shown;
    document.text = ToWindows1252(shown);
    document.file = PathOfUri(uri, kWindowsFileNames).has_value();
  };
  // A text past any route's is not compiled at each keystroke: it is let
  // go, and said so at its first line.
  const auto too_large = [&]() -> std::vector<json> {
    open_.erase(KeyOf(uri));
    return {PublishDiagnostics(
        uri,
        json::array({{{"range", Range(0, 0, 0)},
                      {"severity", SeverityOf(Diagnostic::Severity::kError)},
                      {"source", "scenario-tool"},
                      {"message",
                       ToolText(ToolMessage::kServerTextTooLarge, language_,
                                {std::to_string(kLongestDocument >> 20)})}}}))};
  };
  if (method == "textDocument/didOpen") {
    const std::string& text =
        params["textDocument"].value("text", std::string());
    if (text.size() > kLongestDocument) return too_large();
    hold(text, params["textDocument"].value("version", json()));
    return Publish(uri);
  }
  if (method == "textDocument/didChange") {
    // Whole texts: the server asked for full synchronisation.
    for (const json& change : params.value("contentChanges", json::array())) {
      const std::string text = change.value("text", std::string());
      if (text.size() > kLongestDocument) return too_large();
      hold(text, params["textDocument"].value("version", json()));
    }
    return Publish(uri);
  }
  if (method == "textDocument/didSave") return Publish(uri);
  if (method == "textDocument/didClose") {
    // Its diagnostics go with it.
    open_.erase(KeyOf(uri));
    return {PublishDiagnostics(uri, json::array())};
  }
  if (method == "textDocument/codeAction") {
    const json range = params.value("range", json::object());
    return reply(CodeActions(
        uri, PositionNumber(range.value("start", json::object()), "line"),
        PositionNumber(range.value("end", json::object()), "line")));
  }
  const json position = params.value("position", json::object());
  const int line = PositionNumber(position, "line");
  const int character = PositionNumber(position, "character");
  if (method == "textDocument/hover") return reply(Hover(uri, line, character));
  if (method == "textDocument/completion") {
    return reply(Completion(uri, line, character));
  }
  if (method == "textDocument/documentSymbol") return reply(Symbols(uri));
  if (!id.is_null()) {
    // A request we do not serve is answered, as the protocol asks.
    return {{{"jsonrpc", "2.0"},
             {"id", id},
             {"error", {{"code", -32601}, {"message", "method not found"}}}}};
  }
  return {};
}

namespace {

// One header line, up to its "\n"; false at the input's end, or for a line
// longer than any header (a stream of bytes without a line end is not held
// whole).
bool ReadHeader(std::istream& in, std::string* header) {
  constexpr size_t kLongestHeader = 4096;
  header->clear();
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c == '\n') return true;
    if (header->size() == kLongestHeader) return false;
    header->push_back(static_cast<char>(c));
  }
  return false;
}

// The protocol's own error for a message that names no request.
void SendError(std::ostream& out, int code, const char* message) {
  const std::string error =
      json{{"jsonrpc", "2.0"},
           {"id", nullptr},
           {"error", {{"code", code}, {"message", message}}}}
          .dump();
  out << "Content-Length: " << error.size() << "\r\n\r\n" << error;
  out.flush();
}

}  // namespace

int ServeLanguageProtocol(std::istream& in, std::ostream& out,
                          FileSystem& files, std::optional<Language> language) {
  LanguageServer server(files, language);
  while (!server.exited()) {
    // Headers up to an empty line; Content-Length gives the body's size.
    size_t length = 0;
    std::string header;
    for (;;) {
      if (!ReadHeader(in, &header)) return server.exit_status();
      if (!header.empty() && header.back() == '\r') header.pop_back();
      if (header.empty()) break;
      const std::string name = "Content-Length:";
      if (header.starts_with(name)) {
        const char* digits = header.data() + name.size();
        while (*digits == ' ') ++digits;
        // A length that is no number, or beyond any text's, ends the
        // session rather than the process.
        if (std::from_chars(digits, header.data() + header.size(), length).ec !=
            std::errc()) {
          return server.exit_status();
        }
      }
    }
    // A message past any text an editor may open is passed over without
    // being held, and refused; the session goes on.
    if (length > kLongestMessage) {
      for (char skipped[4096]; length > 0;) {
        const size_t piece = std::min(length, sizeof skipped);
        if (!in.read(skipped, static_cast<std::streamsize>(piece))) {
          return server.exit_status();
        }
        length -= piece;
      }
      SendError(out, -32600, "message too large");
      continue;
    }
    std::string body(length, '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(length))) {
      return server.exit_status();
    }
    const json message = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (message.is_discarded()) {
      SendError(out, -32700, "parse error");
      continue;
    }
    std::vector<json> replies;
    try {
      replies = server.Handle(message);
    } catch (const json::exception&) {
      // A message of the wrong shape (a number for a text, say) is refused
      // on its own; the session goes on.
      replies = {
          {{"jsonrpc", "2.0"},
           {"id", message.is_object() && message.contains("id")
                      ? message["id"]
                      : json(nullptr)},
           {"error", {{"code", -32600}, {"message", "invalid request"}}}}};
    }
    for (const json& reply : replies) {
      // A text's bytes that are no UTF-8 are replaced, not a failure.
      const std::string text =
          reply.dump(-1, ' ', false, json::error_handler_t::replace);
      out << "Content-Length: " << text.size() << "\r\n\r\n" << text;
    }
    out.flush();
  }
  return server.exit_status();
}

}  // namespace scenario
