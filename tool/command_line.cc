/*
 * Builds the tool's command line on CLI11: DefineCommandLine adds one subcommand per task and
 * binds every option to a field of the ToolOptions it is given, so parsing fills those fields in
 * place. Many options are bound through lambdas that capture references, so `options` must outlive
 * the parse. Shared helpers give several commands the same language, identity, source and report
 * options. Some defaults are set here before parsing: check and watch get `write` false, documents
 * writes documents and no binary files, and colour follows the terminal and NO_COLOR until --color
 * says otherwise. Two validators parse numbers with std::from_chars instead of CLI11's own
 * conversions.
 */
#include "tool/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

#include "tool/common/version.h"

namespace scenario {
namespace {

// A number from `least` to `most`, and finite: CLI11's own range lets
// "nan" through, which no comparison refuses.
CLI::Validator Within(double least, double most) {
  // The lambda accepts by returning an empty string and refuses by returning the message CLI11
  // shows; the empty description keeps the help text free of a range note.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading whitespace or '+', and `stop != end` refuses any trailing
        // text, so "5%" stops at '%' and is refused. It does read "nan" and "inf", which is why
        // isfinite follows.
        const auto [stop, fault] = std::from_chars(text.data(), end, value);
        if (text.empty() || fault != std::errc() || stop != end ||
            !std::isfinite(value) || value < least || value > most) {
          // The bounds are printed rounded to integers: Within(0, 1000) reads "[0 - 1000]".
          return text + " not in [" + std::to_string(std::lround(least)) +
                 " - " + std::to_string(std::lround(most)) + "]";
        }
        return {};
      },
      "");
}

// An OpenStreetMap id: digits only, from 1 to the largest 64-bit number.
// CLI11 would take a longer one as that largest number.
const CLI::Validator kOsmId(
    [](std::string& text) -> std::string {
      int64_t value = 0;
      const char* end = text.data() + text.size();
      // An id beyond int64_t gives result_out_of_range and is refused, not clamped to the largest
      // value.
      const auto [stop, fault] = std::from_chars(text.data(), end, value);
      // A leading sign is refused outright; `value <= 0` then refuses "0" and any run of zeros.
      if (text.empty() || text[0] == '-' || text[0] == '+' ||
          fault != std::errc() || stop != end || value <= 0) {
        return text + " not in [1 - 9223372036854775807]";
      }
      return {};
    },
    "");

// Every command speaks Italian or English.
void AddLanguage(CLI::App* command, Language& language) {
  // The language is written only when --lang is given, so the field keeps whatever it held before
  // parsing otherwise.
  command
      ->add_option_function<std::string>(
          "--lang",
          [&language](const std::string& lang) {
            // IsMember refuses anything but "it" and "en" before this runs, so every value that is
            // not "en" here is "it".
            language = lang == "en" ? Language::kEnglish : Language::kItalian;
          },
          "language of the messages: it (default) or en")
      ->check(CLI::IsMember({"it", "en"}));
}

// The names a scenario's files would give, for files named otherwise.
void AddIdentityOptions(CLI::App* command, std::string& route_name,
                        std::string& train_number) {
  // Bound straight to the strings, which stay as they were when the option is absent.
  command
      ->add_option("--route-name", route_name,
                   "route name, when the file names do not give it")
      ->type_name("NAME");
  command
      ->add_option("--train-number", train_number,
                   "train number, when the file names do not give it")
      ->type_name("NUMBER");
}

// The options every command that reports diagnostics takes.
void AddReportOptions(CLI::App* command, CompileOptions& o,
                      bool out_is_terminal) {
  AddLanguage(command, o.language);
  // Colour on a terminal unless NO_COLOR says otherwise; always or never
  // when asked.
  const char* no_color = std::getenv("NO_COLOR");
  // Worked out before parsing as the default: on a terminal, colour is on when NO_COLOR is unset
  // or set to the empty string, and off when it holds any text; off the terminal it is off.
  o.color = out_is_terminal && (no_color == nullptr || *no_color == '\0');
  command
      ->add_option_function<std::string>(
          "--color",
          [&o](const std::string& when) {
            // "auto" keeps the default above; "always" sets colour on and "never" sets it off,
            // whatever the terminal or NO_COLOR.
            if (when != "auto") o.color = when == "always";
          },
          "colour the severities: auto (default), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  command
      ->add_option_function<std::string>(
          "--format", [&o](const std::string& f) { o.json = f == "json"; },
          "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  command->add_flag("--Werror", o.warnings_fail, "make warnings fail");
}

// `writes_plan` changes only the help text of --no-plan; the flag clears `scrivi_linea` in both
// cases.
void AddSourceOptions(CLI::App* command, CompileOptions& o,
                      bool out_is_terminal, bool writes_plan = false) {
  // Two required positionals, taken in order: the route text first, then the train text.
  command->add_option("route", o.route, "the route text, <route>_linea.txt")
      ->required();
  command->add_option("train", o.train, "the train text, <route>_<train>-.txt")
      ->required();
  AddIdentityOptions(command, o.route_name, o.train_number);
  // A flag callback rather than a bound bool, since giving the flag must set the field false.
  command->add_flag_callback(
      "--no-plan", [&o] { o.scrivi_linea = false; },
      writes_plan ? "build no track plan and write no plan file"
                  : "build no track plan: the curve lines are passed over");
  AddReportOptions(command, o, out_is_terminal);
}

}  // namespace

void DefineCommandLine(CLI::App& app, ToolOptions& options,
                       bool out_is_terminal) {
  app.description("Compiles and checks train-simulator scenarios.");
  app.name("scenario-tool");
  // "/home/ana/r.txt", as Git Bash and scripts write paths on Windows too,
  // is a path, never an option: before the subcommands, which take it.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", kToolVersion);
  // Exactly one subcommand must be named; none or two is a parse error.
  app.require_subcommand(1);
  // Set before parsing, so they hold unless some parse step changes them; no option defined here
  // sets either field.
  options.check.write = false;
  options.watch.write = false;

  CLI::App* compile_command = app.add_subcommand(
      "compile", "compile a route and a train text into the binary files");
  AddSourceOptions(compile_command, options.compile, out_is_terminal,
                   /*writes_plan=*/true);
  compile_command
      ->add_option("-o,--output", options.compile.output,
                   "folder for the binary files (default: .)")
      ->type_name("DIR");
  compile_command->add_flag(
      "--write-on-error", options.compile.write_on_error,
      "write the files even when the texts have an error, as the simulator "
      "does");

  // The option is kept so that --notes below can require it.
  CLI::Option* with_documents =
      compile_command->add_flag("--documents", options.compile.documents,
                                "write the driver's documents too");
  compile_command
      ->add_option("--notes", options.compile.notes,
                   "with --documents, a text file of the author's notes for "
                   "the notes document")
      ->type_name("FILE")
      ->needs(with_documents);

  // The documents command fills a CompileOptions of its own, set up before parsing to write the
  // documents and no binary files.
  CompileOptions& documents = options.documents;
  documents.binary_files = false;
  documents.documents = true;
  CLI::App* documents_command = app.add_subcommand(
      "documents",
      "write the driver's documents of a route and a train text: the train "
      "card, the slow-order form and the notes");
  // With `writes_plan` false, --no-plan's help says the curve lines are passed over.
  AddSourceOptions(documents_command, documents, out_is_terminal);
  documents_command
      ->add_option("-o,--output", documents.output,
                   "folder for the documents (default: .)")
      ->type_name("DIR");
  // Unlike compile's --notes, this one needs no flag, the command always writing documents.
  documents_command
      ->add_option("--notes", documents.notes,
                   "a text file of the author's notes for the notes document")
      ->type_name("FILE");

  CLI::App* check_command = app.add_subcommand(
      "check", "compile a route and a train text, writing nothing");
  AddSourceOptions(check_command, options.check, out_is_terminal);

  CLI::App* watch_command = app.add_subcommand(
      "watch",
      "check the texts (compile them, with -o) at start and on every save");
  AddSourceOptions(watch_command, options.watch, out_is_terminal,
                   /*writes_plan=*/true);
  watch_command
      ->add_option("-o,--output", options.watch.output,
                   "compile into this folder, instead of checking")
      ->type_name("DIR");
  watch_command->add_flag("--write-on-error", options.watch.write_on_error,
                          "with -o, write the files even when the texts have "
                          "an error");

  // The language server takes no source options; its --lang alone is defined here.
  CLI::App* lsp_command = app.add_subcommand(
      "lsp", "serve the language server protocol on standard input and output");
  lsp_command
      ->add_option_function<std::string>(
          "--lang",
          [&options](const std::string& lang) {
            // Written only when --lang is given, so an unset field leaves the default the help
            // text names to the code that reads it.
            options.lsp_language =
                lang == "en" ? Language::kEnglish : Language::kItalian;
          },
          "language of the messages: it or en (default: the editor's, else "
          "it)")
      ->check(CLI::IsMember({"it", "en"}));

  RunOptions& run = options.run;
  // The run command binds its route and train texts into `run.texts`, not a CompileOptions, and
  // takes no report options but language and format.
  CLI::App* run_command = app.add_subcommand(
      "run",
      "run the train from stop to stop by its physics: each stretch's least "
      "time beside the timetable's");
  run_command->add_option("route", run.texts.route, "the route text")
      ->required();
  run_command->add_option("train", run.texts.train, "the train text")
      ->required();
  run_command
      ->add_option("--stock", run.stock,
                   "a rolling-stock file (railtoolkit YAML, 2022.05) "
                   "instead of the train text's default train")
      ->type_name("FILE");
  run_command
      ->add_option("--train", run.train_id,
                   "with --stock, the id of its train (default: the first)")
      ->type_name("ID");
  run_command
      ->add_option_function<std::string>(
          "--mass-model",
          [&run](const std::string& m) {
            // IsMember limits the value to "point" or "strip", so anything but "point" is the
            // strip model.
            run.mass_model =
                m == "point" ? MassModel::kPoint : MassModel::kStrip;
          },
          "strip (default): limits hold until the tail clears them and "
          "gradients act over the train's length; point")
      ->check(CLI::IsMember({"point", "strip"}));
  run_command
      ->add_option_function<std::string>(
          "--format",
          [&run](const std::string& f) { run.texts.json = f == "json"; },
          "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  // Kept so that --start, --dwell and --allowance can each require --write-times.
  CLI::Option* write_times =
      run_command
          ->add_option("--write-times", run.write_times,
                       "write the train text with its station times made "
                       "from the runs into FILE, nothing else changed")
          ->type_name("FILE");
  run_command
      ->add_option("--start", run.start,
                   "with --write-times, the departure from the first "
                   "station, H:MM or H:MM:SS (default: its time in the text)")
      ->type_name("TIME")
      ->needs(write_times);
  // From none to a whole day's seconds, 86400.
  run_command
      ->add_option("--dwell", run.dwell,
                   "with --write-times, seconds at each stop (default: 30)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0, 86400))
      ->needs(write_times);
  // Given in per cent and checked by Within, which refuses "nan" and "inf" as well as values
  // outside 0 to 1000.
  run_command
      ->add_option("--allowance", run.allowance,
                   "with --write-times, per cent added to each least time "
                   "(default: 5)")
      ->type_name("PERCENT")
      ->check(Within(0, 1000))
      ->needs(write_times);
  AddIdentityOptions(run_command, run.texts.route_name, run.texts.train_number);
  AddLanguage(run_command, run.texts.language);

  ImportOptions& import = options.import;
  CLI::App* import_command = app.add_subcommand(
      "import-osm",
      "make a route and a train text of a railway line in an OpenStreetMap "
      "file (.osm.pbf, .osm)");
  import_command->add_option("file", import.file, "the OpenStreetMap file")
      ->required();
  import_command->add_option("name", import.route_name,
                             "the route's name, as the texts are named");
  import_command->add_option("train", import.train_number,
                             "the train's number");
  // Kept so that --from and --to can exclude it: a route is chosen either by relation or by
  // stations, not both.
  CLI::Option* relation =
      import_command
          ->add_option("--relation", import.relation,
                       "the id of a route relation to follow")
          ->type_name("ID")
          ->check(kOsmId);
  CLI::Option* from = import_command
                          ->add_option("--from", import.from,
                                       "the station to start from, by its name")
                          ->type_name("STATION")
                          ->excludes(relation);
  CLI::Option* to =
      import_command
          ->add_option("--to", import.to, "the station to end at, by its name")
          ->type_name("STATION")
          ->excludes(relation);
  // --via is only taken with both --from and --to, the stations to pass lying between them.
  import_command
      ->add_option("--via", import.via,
                   "a station to pass, in order (repeat for more)")
      ->type_name("STATION")
      ->needs(from)
      ->needs(to);
  import_command
      ->add_option("-o,--output", import.output,
                   "folder for the texts (default: .)")
      ->type_name("DIR");
  import_command
      ->add_option("--elevation", import.elevation,
                   "a folder of SRTM .hgt tiles for the gradients")
      ->type_name("DIR");
  import_command
      ->add_option("--stock", import.stock,
                   "a rolling-stock file (railtoolkit YAML, 2022.05) the "
                   "times must suit too")
      ->type_name("FILE");
  import_command
      ->add_option("--train", import.train_id,
                   "with --stock, the id of its train (default: the first)")
      ->type_name("ID");
  import_command->add_flag(
      "--list", import.list,
      "list the file's route relations and station names, writing nothing");
  import_command
      ->add_option_function<std::string>(
          "--format",
          [&import](const std::string& f) { import.json = f == "json"; },
          "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  AddLanguage(import_command, import.language);

  DumpOptions& dump = options.dump;
  CLI::App* dump_command =
      app.add_subcommand("dump", "decode a binary file of a package");
  dump_command->add_option("file", dump.file, "a .dat or .sim file")
      ->required();
  // IsMember refuses kinds other than the three; an absent --kind leaves `dump.kind` as it was.
  dump_command
      ->add_option("--kind", dump.kind,
                   "cells, train or plan (default: from the file name)")
      ->check(CLI::IsMember({"cells", "train", "plan"}));
  dump_command
      ->add_option("--format", dump.format, "text (default), json or csv")
      ->check(CLI::IsMember({"text", "json", "csv"}));
  AddLanguage(dump_command, dump.language);

  // plot and report share one set of options on separate ViewOptions, reached through the pointer
  // in each tuple; only the name, the description and the help of -o differ.
  for (auto [name, description, o, output] :
       {std::tuple{"plot",
                   "draw the plan, the profiles and the objects as one SVG",
                   &options.plot, "the SVG file"},
        std::tuple{"report",
                   "show the whole scenario on one HTML page for a browser",
                   &options.report, "the HTML file"}}) {
    ViewOptions& plot = *o;
    CLI::App* command = app.add_subcommand(name, description);
    // Both texts are optional here, the package folder of --from being the other source; -o alone
    // is required.
    command->add_option("route", plot.route, "the route text");
    command->add_option("train", plot.train, "the train text");
    command
        ->add_option("--from", plot.from,
                     "a package's folder, instead of the texts")
        ->type_name("DIR");
    command->add_option("-o,--output", plot.output, output)
        ->required()
        ->type_name("FILE");
    AddIdentityOptions(command, plot.route_name, plot.train_number);
    AddLanguage(command, plot.language);
  }

  DecompileOptions& decompile = options.decompile;
  CLI::App* decompile_command = app.add_subcommand(
      "decompile", "write a package back as source texts that compile to it");
  // One to three paths: a folder, or the cell, train and plan files.
  decompile_command
      ->add_option("package", decompile.inputs,
                   "a package's folder, or its cell, train and plan files")
      ->required()
      ->expected(1, 3);
  decompile_command
      ->add_option("-o,--output", decompile.output,
                   "folder for the two texts (default: .)")
      ->type_name("DIR");
  AddIdentityOptions(decompile_command, decompile.route_name,
                     decompile.train_number);
  AddLanguage(decompile_command, decompile.language);

  NewOptions& texts = options.new_texts;
  CLI::App* new_command = app.add_subcommand(
      "new", "write a small route and train text to start from");
  // Both positionals are required, the names alone deciding the new texts' file names.
  new_command
      ->add_option("route_name", texts.route_name,
                   "the new route's name, as its files will carry it")
      ->required();
  new_command
      ->add_option("train_number", texts.train_number, "the new train's number")
      ->required();
  new_command
      ->add_option("-o,--output", texts.output,
                   "folder for the two texts (default: .)")
      ->type_name("DIR");
  new_command->add_flag(
      "--embedded", texts.embedded,
      "the embedded scenario's 67 km route and train, instead "
      "of a small one of 5 km and two stations");
  AddLanguage(new_command, texts.language);

  // Its options are only the output folder and the language.
  CLI::App* package_command = app.add_subcommand(
      "package", "write the embedded scenario's whole package");
  package_command
      ->add_option("-o,--output", options.package.folder,
                   "folder for the package (default: .)")
      ->type_name("DIR");
  AddLanguage(package_command, options.package.language);
}

}  // namespace scenario
