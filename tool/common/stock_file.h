#ifndef TOOL_COMMON_STOCK_FILE_H_
#define TOOL_COMMON_STOCK_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "model/train_run.h"

namespace scenario {

// The largest description read: a fleet's is a few kilobytes, and a parse
// of YAML takes many times the bytes it reads.
inline constexpr size_t kMaxStockFileSize = size_t{1} << 20;

// The train `train_id` ("": the first) of a rolling-stock description in
// the railtoolkit schema, version 2022.05, as YAML: trains as formations
// of vehicles. False with `fault` set, "FILE:LINE:COLUMN: error: why",
// where the file does not say what a run needs.
bool ReadStockFile(std::string_view text, const std::string& file_name,
                   const std::string& train_id, Language language, Stock* stock,
                   std::string* fault);

}  // namespace scenario

#endif  // TOOL_COMMON_STOCK_FILE_H_
