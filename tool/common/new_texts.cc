#include "tool/common/new_texts.h"

#include <cerrno>
#include <memory>

#include "compiler/source_lines.h"

namespace scenario {

std::string SectionComment(std::string_view header, bool route,
                           Language language) {
  std::string comment;
  for (const SourceLine& line : kSourceLines) {
    if (line.section != header || (line.phase != Phase::kTrain) != route) {
      continue;
    }
    comment += comment.empty() ? "- " : "; ";
    comment += line.spellings.front();
    comment += ":";
    for (const SourceField& field : line.fields) {
      comment += &field == line.fields.data() ? " " : " / ";
      comment += language == Language::kItalian ? field.italian : field.english;
      if (!field.unit.empty()) {
        comment += " (";
        comment += field.unit;
        comment += ")";
      }
    }
  }
  return comment;  // UTF-8, as every line the text document encodes
}

Status WriteNewTexts(FileSystem& files, const std::string& folder,
                     const std::vector<FileContents>& texts) {
  std::unique_ptr<FolderLock> lock;
  Status status = files.CreateFolders(folder);
  if (status.ok()) status = files.LockFolder(folder, &lock);
  if (status.ok()) status = files.ReplaceAll(texts);
  return status;
}

std::string NewTextsFailure(const Status& status, Language language) {
  if (status.kind() == Status::Kind::kFile && status.number() == EEXIST) {
    return ToolText(ToolMessage::kWouldReplace, language, {status.path()});
  }
  return MessageFor(status, language);
}

}  // namespace scenario
