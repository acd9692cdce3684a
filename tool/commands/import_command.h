#ifndef TOOL_COMMANDS_IMPORT_COMMAND_H_
#define TOOL_COMMANDS_IMPORT_COMMAND_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "messages/messages.h"

namespace scenario {

struct ImportOptions {
  std::string file;  // .osm.pbf, .osm or .osm.gz
  std::string route_name;
  std::string train_number;
  int64_t relation = 0;  // 0: the path from --from, --via, --to
  std::string from, to;
  std::vector<std::string> via;
  std::string output = ".";
  std::string elevation;  // a folder of .hgt tiles
  std::string stock;
  std::string train_id;
  bool list = false;
  bool json = false;
  bool progress = false;  // drawn on the error stream
  Language language = Language::kItalian;
};

// `import-osm`: a railway line from an OpenStreetMap file as a route and a
// train text, written as `new` writes them, never over a file; or with
// `list`, the relations and stations the file offers. Returns the tool's
// exit status.
int ImportCommand(const ImportOptions& options, FileSystem& files,
                  std::ostream& out, std::ostream& err);

}  // namespace scenario

#endif  // TOOL_COMMANDS_IMPORT_COMMAND_H_
