#ifndef TOOL_COMMANDS_RUN_COMMAND_H_
#define TOOL_COMMANDS_RUN_COMMAND_H_

#include <ostream>
#include <string>

#include "base/file_system.h"
#include "model/train_run.h"
#include "tool/common/compile_report.h"

namespace scenario {

struct RunOptions {
  CompileOptions texts;  // the route, the train, the language, --format
  std::string stock;     // a rolling-stock file; "": the train text's
  std::string train_id;  // its train; "": the first
  MassModel mass_model = MassModel::kStrip;
  // With a file: the train text with its station times made from the
  // runs, from `start` ("": the first station's time), with `dwell`
  // seconds at each stop and `allowance` per cent on each least time.
  std::string write_times;
  std::string start;
  int64_t dwell = kDefaultDwellSeconds;
  double allowance = 100 * kDefaultAllowance;
};

// `run`: the train over the compiled cells from stop to stop, as fast as
// its physics and the limits allow, each stretch with its scheduled and
// least time. Returns the exit status.
int RunCommand(const RunOptions& options, FileSystem& files, std::ostream& out,
               std::ostream& err);

}  // namespace scenario

#endif  // TOOL_COMMANDS_RUN_COMMAND_H_
