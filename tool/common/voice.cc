/*
 * Writes the tool's messages to the error stream, each prefixed with the tool's name. Under JSON,
 * a failure also becomes a document on the output stream. Fail and WarnIfNotForWindows both go
 * through Say.
 */
#include "tool/common/voice.h"

#include <nlohmann/json.hpp>

#include "base/exit_status.h"

namespace scenario {

void Voice::Say(std::ostream& err, const std::string& message) {
  err << "scenario-tool: " << message << "\n";
}

int Voice::Fail(std::ostream& out, std::ostream& err,
                const std::string& message) const {
  Say(err, message);
  if (json) {
    // With error_handler_t::replace, invalid UTF-8 in the message is replaced instead of making
    // dump throw, so the document is still written.
    out << nlohmann::json({{"command", command},
                           {"outcome", "failed"},
                           {"error", message}})
               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
  }
  return kExitFailure;
}

void Voice::WarnIfNotForWindows(std::ostream& err,
                                const Identity& identity) const {
  bool is_route = true;
  // CheckForWindows sets is_route, which decides how NameFaultText words the name in the warning.
  if (CheckForWindows(identity, &is_route) != NameFault::kNone) {
    Say(err, ToolText(ToolMessage::kNotForWindows, language,
                      {NameFaultText(NameFault::kNotForWindows, identity,
                                     is_route, language)}));
  }
}

}  // namespace scenario
