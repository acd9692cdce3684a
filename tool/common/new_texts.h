#ifndef TOOL_COMMON_NEW_TEXTS_H_
#define TOOL_COMMON_NEW_TEXTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "messages/messages.h"

namespace scenario {

// Writes an author's new texts into `folder`, as one and under the folder's
// lock, each only where nothing of its name stands: a file that appears
// meanwhile is never replaced, nor is a pipe or a folder.
Status WriteNewTexts(FileSystem& files, const std::string& folder,
                     const std::vector<FileContents>& texts);

// The comment a new text writes before a section: what each of its lines
// holds, in the reader's words, from the table the compiler reads by; ""
// for a section of no lines. A comment is a key item holding "-" and no
// comma: the compile passes over it.
std::string SectionComment(std::string_view header, bool route,
                           Language language);

// What the author reads of a failure: a name already taken as such.
std::string NewTextsFailure(const Status& status, Language language);

}  // namespace scenario

#endif  // TOOL_COMMON_NEW_TEXTS_H_
