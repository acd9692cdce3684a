#ifndef COMPILER_LINE_AUDIT_H_
#define COMPILER_LINE_AUDIT_H_

#include <optional>
#include <string>
#include <vector>

#include "compiler/author_compile.h"
#include "model/line_values.h"
#include "model/scenario.h"

namespace scenario {

// Holds every line a compile read and acted on against what the files
// hold of it, and tells each difference at the line it concerns: its
// stretch or object past the route's end, a value kept other than
// written, an object overwritten or hidden (by a later line, a station's
// stop cell, the compile's own points, the format's constant), a stretch
// that writes no cell, lines out of order, and any other cell that holds
// other than its line says. Each names the other line or the rule that
// did it. `s` is the compile's scenario, with the cells as the reading
// left them; the compiled bytes are not touched.
struct LineAudit {
  std::vector<Diagnostic> findings;
  // The line whose object the compile put last into cell 1, where the
  // format's reserved values go; none when no line did.
  std::optional<ErrorSite> format_cell_owner;
};
// `stopped`: the texts whose reading a code stopped; their profiles were
// left short of their tails and are not held against them.
// `texts`: the two texts the lines were read from, under the names
// diagnostics give them.
LineAudit AuditLines(const Scenario& s, const LinesRead& lines,
                     const AuthorTexts& texts,
                     const std::vector<std::string>& stopped = {});

}  // namespace scenario

#endif  // COMPILER_LINE_AUDIT_H_
