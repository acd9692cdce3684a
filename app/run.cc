#include "app/run.h"

#include "base/file_names.h"
#include "compiler/scenario_compiler.h"
#include "documents/scenario_notes.h"
#include "documents/slow_order_form.h"
#include "documents/train_card.h"
#include "messages/messages.h"
#include "source/route_source.h"
#include "source/train_source.h"

namespace scenario {

namespace {

// A failed file operation ends the run at the failing step; what was
// written before stays.
int Fail(Window& window, const Status& status, Language language) {
  window.ShowMessage(MessageFor(status, language));
  return kExitFailure;
}

// The source texts are the compile's hand-over, not part of the package:
// whatever ended the run, none is left behind, and each that cannot go is
// told.
Status RemoveSourceTexts(FileSystem& files, const FileNames& names) {
  Status status = Status::Ok();
  for (const std::string& path : {names.RouteSource(), names.TrainSource()}) {
    if (files.Exists(path)) status.Also(files.Remove(path));
  }
  return status;
}

// The failures of `first` and those of `second` about other files.
Status Together(Status first, const Status& second) {
  const auto told = [&](const Status& one) {
    if (one.path() == first.path()) return true;
    for (const Status& also : first.also()) {
      if (one.path() == also.path()) return true;
    }
    return false;
  };
  if (second.ok()) return first;
  // The removals fail only as file operations.
  const Status alone =
      Status::FileError(second.operation(), second.path(), second.number());
  if (!told(alone)) first.Also(alone);
  for (const Status& also : second.also()) {
    if (!told(also)) first.Also(also);
  }
  return first;
}

}  // namespace

int Run(Window& window, FileSystem& files, const std::string& folder,
        Language language) {
  // The scenario's identity, which names every file.
  const std::string nome_linea(kRouteName);
  const std::string numero_treno(kTrainNumber);
  const FileNames names(folder, nome_linea, numero_treno);

  // "Attendere", painted once before the work, also while another run in
  // the same folder is waited for: two runs at once would delete each
  // other's source texts.
  window.ShowWaiting();
  std::unique_ptr<FolderLock> lock;
  Status locked = files.LockFolder(folder, &lock);
  if (!locked.ok()) return Fail(window, locked, language);
  // A pipe or a device where a file goes is refused before the first file
  // is written, not found half-way.
  for (const std::string& path : names.All()) {
    if (Status output = files.CheckOutput(path); !output.ok()) {
      return Fail(window, output, language);
    }
  }

  // The source texts, then the documents for the driver.
  for (auto* write :
       {dati_linea, dati_treno, dati_note, dati_rallentamenti, dati_scheda}) {
    Status status = write(files, names);
    if (!status.ok()) {
      // The failure is what the user reads; the texts written before it
      // go all the same.
      (void)RemoveSourceTexts(files, names);
      return Fail(window, status, language);
    }
  }

  // The compile, which reads and deletes the source texts and writes the
  // binary files.
  return CompileStep(window, files, names, language);
}

int CompileStep(Window& window, FileSystem& files, const FileNames& names,
                Language language) {
  Scenario scenario;
  scenario.nome_linea = names.route_name();
  scenario.numero_treno = names.train_number();
  const CompileOutcome outcome =
      memorizza_percorso(scenario, /*scrivi_linea=*/true, files,
                         {names.RouteSource(), names.TrainSource()}, names);
  // A reading that stopped early leaves a text the compile did not use up;
  // one the compile could not delete is tried again, and told once.
  Status removed = RemoveSourceTexts(files, names);
  if (outcome.end == CompileOutcome::End::kFileFailed) {
    return Fail(window, Together(outcome.status, removed), language);
  }
  if (!removed.ok()) return Fail(window, removed, language);
  switch (outcome.end) {
    case CompileOutcome::End::kComplete:
      break;
    case CompileOutcome::End::kNumberedError:
      return errore(window, outcome.numbered_error);  // ends the run
    case CompileOutcome::End::kNoCells:
      window.ShowMessage(ToolText(ToolMessage::kNoCellsCompiled, language,
                                  {std::to_string(scenario.codice_errore)}));
      return kExitFailure;
    case CompileOutcome::End::kFileFailed:
      return Fail(window, outcome.status, language);
  }
  return kExitSuccess;
}

int errore(Window& window, const std::string& a) {
  window.ShowMessage(" Errore n. " + a);
  return kExitError;
}

}  // namespace scenario
