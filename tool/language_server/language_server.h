#ifndef TOOL_LANGUAGE_SERVER_LANGUAGE_SERVER_H_
#define TOOL_LANGUAGE_SERVER_LANGUAGE_SERVER_H_

#include <cstddef>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "messages/messages.h"

namespace scenario {

// The largest text an editor may have checked, well past the longest
// route's (a few megabytes), and the largest message that may carry it,
// escaped as JSON.
inline constexpr size_t kLongestDocument = size_t{8} << 20;
inline constexpr size_t kLongestMessage = 2 * kLongestDocument;

// A language server for the route and train texts: diagnostics as the
// author types (the pair found by the usual names in one folder, an open
// text taken from the editor, not the disk), hover on fields and
// keywords, completion of keywords with their fields, and the stations,
// signals, slow-downs and signboards as the outline.
class LanguageServer {
 public:
  // `language`: the one asked on the command line; without it, the
  // editor's locale, else Italian.
  LanguageServer(FileSystem& files, std::optional<Language> language)
      : files_(files),
        language_(language.value_or(Language::kItalian)),
        language_asked_(language.has_value()) {}

  // Answers one message: the replies and notifications to send, in order.
  std::vector<nlohmann::json> Handle(const nlohmann::json& message);
  bool exited() const { return exited_; }
  // 0 when `exit` came after `shutdown`, 1 otherwise, as the protocol says.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  // A text the editor holds, by its key: the path of a file: URI, else the
  // URI itself (an unsaved buffer, which has no place on the disk).
  struct Document {
    std::string uri;  // as the editor named it
    nlohmann::json version;
    std::string shown;  // as the editor sent it, UTF-8: where it counts
    std::string text;   // as compiled: Windows-1252, a byte a character
    bool file = true;
  };
  // The compile of the pair a text belongs to: both texts' keys (the
  // train's "" when there is none), each text as compiled and as shown,
  // and every diagnostic of both.
  struct Pair {
    std::string route_path, train_path;
    std::string route_text, train_text;
    std::string route_shown, train_shown;
    std::vector<Diagnostic> diagnostics;
    Scenario scenario;  // as the texts compile
  };
  std::optional<Pair> Diagnose(const std::string& path);
  std::string KeyOf(const std::string& uri) const;
  std::string UriOf(const std::string& key) const;
  std::vector<nlohmann::json> Publish(const std::string& uri);
  nlohmann::json CodeActions(const std::string& uri, int first, int last);
  void Initialize(const nlohmann::json& params);
  nlohmann::json Hover(const std::string& uri, int line, int character);
  // On a station line of a train text: the least time from the station
  // before, as the default train runs it; "" where there is none.
  std::string LeastTimeWords(const std::string& path, int line);
  nlohmann::json Completion(const std::string& uri, int line, int character);
  nlohmann::json Symbols(const std::string& uri);
  // An open text from the editor, else the file on disk; false if neither.
  // `shown`: the same as the editor shows it, in UTF-8.
  bool Text(const std::string& path, std::string* text,
            std::string* shown = nullptr);

  FileSystem& files_;
  Language language_;
  bool language_asked_;
  bool initialized_ = false;
  bool snippets_ = false;  // the client takes completion snippets
  // Positions in UTF-8 bytes where the client takes them, else in UTF-16
  // code units, as the protocol counts by default.
  bool utf8_positions_ = false;
  // Edits name the document's version, where the client takes them so.
  bool document_changes_ = false;
  std::map<std::string, Document> open_;
  bool shut_down_ = false;
  bool exited_ = false;
};

// Serves the protocol on `in` and `out` (JSON-RPC messages, each after a
// Content-Length header) until `exit`; writes nothing else to `out`.
// Returns the exit status.
int ServeLanguageProtocol(std::istream& in, std::ostream& out,
                          FileSystem& files, std::optional<Language> language);

}  // namespace scenario

#endif  // TOOL_LANGUAGE_SERVER_LANGUAGE_SERVER_H_
