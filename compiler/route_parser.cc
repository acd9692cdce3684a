#include "compiler/route_parser.h"

#include <algorithm>
#include <limits>

#include "base/windows_1252.h"
#include "compiler/reference_ordering.h"
#include "model/cell_units.h"
#include "model/curve_classes.h"
#include "model/diagnostic_codes.h"
#include "model/line_rules.h"
#include "model/placement.h"
#include "model/rounding.h"

namespace scenario {
namespace {

constexpr int kGeneralCommentReads = 10;
constexpr int kBodyCommentReads = 2;
constexpr int64_t kMaxPlanCursor = 1000000;
constexpr Long kCodeCountFour = 4;
constexpr Long kCodeCountNine = 9;

}  // namespace

Flow RouteParser::Read() {
  if (!FindStart()) {
    if (const std::string_view wide = WideEncodingOf(text_); !wide.empty()) {
      Diagnostic d{Diagnostic::Severity::kError, kNoGeneralSection,
                   std::nullopt, Site(Item{{}, 1, 1, true}), std::string(wide)};
      d.cause = Diagnostic::Cause::kWideText;
      RaiseCode(s_, std::move(d));
      return Flow::kStopped;
    }
    if (!start_near_miss_) return Stop(kNoGeneralSection);
    // The header meant as "[generale]" is the cause, not the text's end.
    Diagnostic d{Diagnostic::Severity::kError, kNoGeneralSection, std::nullopt,
                 Site(*start_near_miss_), std::string(start_near_miss_->text)};
    d.cause = Diagnostic::Cause::kMisspeltHeader;
    RaiseCode(s_, std::move(d));
    return Flow::kStopped;
  }
  const Item general = key_;
  const size_t told_before = s_.diagnostics.size();
  Flow flow = GeneralPhase();
  if (flow != Flow::kContinue) return flow;
  // A body line in the general part is there for want of the header that
  // opens the body, named where there is one.
  if (!reader_.AtEnd()) {
    body_opener_ = Site(key_);
    body_opener_.column = 1;
    for (size_t i = told_before; i < s_.diagnostics.size(); ++i) {
      Diagnostic& d = s_.diagnostics[i];
      if (d.cause != Diagnostic::Cause::kOtherPart) continue;
      d.related = Site(key_);
      // Where its own section's header stands elsewhere (further on, or
      // before "[generale]"), that is the header missed.
      for (const SourceLine& line : LinesOf(Phase::kRouteBody)) {
        if (!Names(line, d.detail)) continue;
        int at = LineHolding(line.section, d.site.line);
        if (at == 0) at = LineHolding(line.section, 0);
        if (at > 0) {
          d.related.line = at;
          d.related.column = 1;
          d.values.push_back(1);
        }
        break;
      }
    }
  }
  // "[generale]" again opens the body: the general lines after it are not
  // read, which is said once, here.
  const bool general_again =
      !reader_.AtEnd() && ContainsAnyCase(key_.text, source_sections::kGeneral);
  if (!s_.celle.exists()) {
    // Nothing after this can be placed: said once, on the general part,
    // instead of at every line that then lies beyond no cells.
    Diagnostic d = Warning(kNoRouteLength, general_again ? key_ : general);
    d.severity = Diagnostic::Severity::kError;
    if (general_again) {
      d.cause = Diagnostic::Cause::kGeneralAgain;
    } else if (other_text_lines_ > 0) {
      d.cause = Diagnostic::Cause::kSwapped;
    }
    Report(s_, std::move(d));
  } else if (general_again) {
    Diagnostic d = Warning(kBadHeader, key_);
    d.detail = key_.text;
    d.cause = Diagnostic::Cause::kGeneralAgain;
    Report(s_, std::move(d));
  }
  other_part_explained_ = general_again;
  const Long starts = ReferenceStartsSum(s_);
  progressive_ordina(s_);
  WarnIfReferencesCleared(starts);
  StartBody();
  return ReadBody();
}

int RouteParser::LineHolding(std::string_view header, int after) const {
  int line = 1;
  size_t start = 0;
  while (start < text_.size()) {
    size_t end = text_.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view text = text_.substr(start, end - start);
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (line > after && FindAnyCase(text, header) == 0) return line;
    start = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++line;
  }
  return 0;
}

Flow RouteParser::GeneralPhase() {
  do {
    if (reader_.AtEnd()) return Flow::kContinue;
    reader_.ReadText(&key_);
    if (reader_.AtEnd()) return Flow::kContinue;
    // Comments here are read without the end-of-file test: a comment at the
    // very end of the text is a reading fault.
    for (int i = 0; i < kGeneralCommentReads && IsComment(key_.text); ++i) {
      CheckComment();
      if (reader_.ReadText(&key_) != ItemReader::Result::kOk) {
        return Fault(ErrorSite::Fault::kEndOfFile, key_);
      }
    }
    StartLine();
    Flow flow = ReadOnPast(GeneralLine());
    if (flow != Flow::kContinue) return flow;
    // The first bracketed item that is no comment opens the body.
  } while (!(Contains(key_.text, "[") && Contains(key_.text, "]") &&
             !key_.text.starts_with("-")));
  return Flow::kContinue;
}

Flow RouteParser::GeneralLine() {
  KeywordDispatch run;
  for (const SourceLine& line : LinesOf(Phase::kRouteGeneral)) {
    run(Names(line, key_.text), [&] {
      CheckGlued(line);
      LineValues values;
      const Flow flow = General(line, values);
      Keep(line, values, flow);
      return flow;
    });
  }
  if (run.flow() == Flow::kContinue) {
    CheckKeyItem(run.matched(), Phase::kRouteGeneral);
    if (run.matched()) CheckLineEnd();
  }
  return run.flow();
}

Flow RouteParser::General(const SourceLine& line, LineValues& v) {
  // Each general value is given once; a second line silently wins.
  if (!general_seen_.insert(line.kind).second) {
    Warn(kRepeatedLine, key_, std::string(line.spellings[0]));
  }
  Voce& backgrounds = s_.voci[kRouteSlot];
  switch (line.kind) {
    case LineKind::kRouteLength:
      return RouteLength(line, v);
    case LineKind::kReferenceThree:
    case LineKind::kReferenceTwo:
    case LineKind::kReferenceOne:
      return Reference(line, v, ReferenceSlotOf(line.kind));
    case LineKind::kBackgroundOne:
      return Field(line, v, &(backgrounds.*general_record::kBackgroundOne));
    case LineKind::kBackgroundTwo:
      return Field(line, v, &(backgrounds.*general_record::kBackgroundTwo));
    case LineKind::kBackgroundThree:
      return Field(line, v, &(backgrounds.*general_record::kBackgroundThree));
    case LineKind::kCabSignals:
      return CabSignals(line, v);
    default:
      return Flow::kContinue;
  }
}

Flow RouteParser::RouteLength(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long length = v.value;
  const SourceField& field = line.fields.front();
  s_.voci[kTrainSlot].*general_record::kRouteLength = length;
  if (length > field.max) return StopAt(kRouteTooLong, last_);
  // A negative length gives no route to drive: refused as a value beyond
  // its field.
  if (length < field.min) {
    return Fault(ErrorSite::Fault::kBeyondField, last_, &field, length);
  }
  s_.lunghezza_estesa = length + kRouteExtension;
  s_.n_celle = static_cast<Long>(
      Round(static_cast<double>(s_.lunghezza_estesa) / kCellLength));
  s_.celle.Create(s_.n_celle);
  if (s_.scrivi_linea) {
    s_.tracciato.Create(s_.lunghezza_estesa);
  }
  return Flow::kContinue;
}

Flow RouteParser::Reference(const SourceLine& line, LineValues& v, int slot) {
  // Each value goes into the record as soon as it is read: a fault in a
  // later field leaves the earlier ones stored.
  Voce& record = s_.voci[slot];
  ErrorSite inizio;
  ErrorSite fine;
  for (const SourceField& field : line.fields) {
    if (!ReadFields({&field, 1}, &v)) return Flow::kFault;
    ErrorSite site = Site(last_);
    site.field = RefOf(field);
    if (field.number == &LineValues::progressiva) {
      record.inizio = v.progressiva;
      inizio = site;
    } else if (field.number == &LineValues::km) {
      record.fine = v.km;
      fine = site;
    } else {
      record.progressiva = v.flag;
    }
  }
  references_.push_back({slot, v.progressiva, v.km, v.flag, inizio, fine});
  return Flow::kContinue;
}

const RouteParser::ReferenceLine* RouteParser::ReferenceReadInto(
    int slot) const {
  const auto last = std::find_if(
      references_.rbegin(), references_.rend(),
      [&](const ReferenceLine& line) { return line.slot == slot; });
  return last == references_.rend() ? nullptr : &*last;
}

// Where the ordering finds no order it leaves all three records empty, and
// the kilometre posts the text gave are lost: told at the line that gave
// the first of them, or at the later start that ties for the greatest.
void RouteParser::WarnIfReferencesCleared(Long starts) {
  if (s_.reference_origins != decltype(s_.reference_origins){}) return;
  // The line each record holds, by the order the lines were read in; a
  // record no line was read into holds (0, 0, 0).
  std::vector<const ReferenceLine*> held;
  Long greatest = std::numeric_limits<Long>::min();
  for (int slot = kReferenceThreeSlot; slot <= kReferenceOneSlot; ++slot) {
    const ReferenceLine* line = ReferenceReadInto(slot);
    greatest = std::max(greatest, line != nullptr ? line->inizio : 0);
    if (line != nullptr &&
        (line->inizio != 0 || line->fine != 0 || line->flag != 0)) {
      held.push_back(line);
    }
  }
  if (held.empty()) return;
  std::sort(held.begin(), held.end());  // the vector's order: as read
  Diagnostic d;
  d.severity = Diagnostic::Severity::kWarning;
  d.code = kReferencesCleared;
  if (starts == 0) {
    d.site = held.front()->fine_site;
    d.cause = Diagnostic::Cause::kNoPositiveKm;
  } else {
    const auto tie = std::find_if(held.rbegin(), held.rend(), [&](auto* line) {
      return line->inizio == greatest;
    });
    d.site = (tie == held.rend() ? held.front() : *tie)->inizio_site;
    d.values = {greatest};
  }
  Report(s_, std::move(d));
}

Flow RouteParser::CabSignals(const SourceLine& line, LineValues& v) {
  Voce& record = s_.voci[kExtraSlot];
  Long& from = record.*general_record::kCabSignalsStart;
  Long& to = record.*general_record::kCabSignalsEnd;
  Long& codes = record.*general_record::kCabSignalsCodes;
  if (!ReadFields(FieldsThrough(line, &LineValues::progressiva), &v)) {
    return Flow::kFault;
  }
  from = v.progressiva;
  const Item start = last_;
  if (!ReadFields(FieldsAfter(line, &LineValues::progressiva), &v)) {
    return Flow::kFault;
  }
  to = v.fine;
  if (!OnCellBoundary(from)) return StopAt(kCabSignalStartNotOnCell, start);
  if (!OnCellBoundary(to)) return StopAt(kCabSignalEndNotOnCell, last_);
  if (Contains(key_.text, "4")) {
    codes = kCodeCountFour;
  } else if (Contains(key_.text, "9")) {
    codes = kCodeCountNine;
  } else {
    return Stop(kCabSignalCodeCountMissing);
  }
  if (to == 0) codes = 0;
  return Flow::kContinue;
}

void RouteParser::StartBody() {
  phase_ = Phase::kRouteBody;
  s_.n_montagne = 0;
  signboard_slot_ = kLastSignboardSlot;
  gradient_cursor_ = 0;
  plan_cursor_ = 2;
  if (s_.scrivi_linea && s_.tracciato.exists()) s_.tracciato.Begin();
}

Flow RouteParser::ReadBody() {
  return ReadLines(kBodyCommentReads, [this] { return BodyLine(); });
}

Flow RouteParser::BodyLine() {
  KeywordDispatch run;
  for (const SourceLine& line : LinesOf(Phase::kRouteBody)) {
    // Without the plan, curve lines are passed over on purpose.
    const bool passed_over = line.kind == LineKind::kCurve && !s_.scrivi_linea;
    run(Names(line, key_.text) && !passed_over, [&] {
      CheckGlued(line);
      LineValues values;
      const Flow flow = Body(line, values);
      Keep(line, values, flow);
      return flow;
    });
  }
  if (run.flow() == Flow::kContinue) {
    CheckKeyItem(run.matched() || Names(LineOf(LineKind::kCurve), key_.text),
                 Phase::kRouteBody);
    if (run.matched()) CheckLineEnd();
  }
  return run.flow();
}

Flow RouteParser::Body(const SourceLine& line, LineValues& v) {
  switch (line.kind) {
    case LineKind::kGradient:
      return Gradient(line, v);
    case LineKind::kCurve:
      return Curve(line, v);
    case LineKind::kMountain:
      return Mountain(line, v);
    case LineKind::kSpeedBoard:
      return SpeedBoard(line, v);
    case LineKind::kSignboard:
      return Signboard(line, v);
    default:
      return Flow::kContinue;
  }
}

bool RouteParser::WriteGradient() {
  if (Cella* cell = s_.celle.at(gradient_cursor_)) {
    const SourceField& field =
        *FieldOf(LineKind::kGradient, &LineValues::value);
    if (gradient_ < field.min || gradient_ > field.max) {
      Fault(ErrorSite::Fault::kBeyondField, gradient_item_, &field, gradient_);
      return false;
    }
    cell->pendenza = static_cast<Byte>(CellGradient(gradient_));
  }
  ++gradient_cursor_;
  return true;
}

Flow RouteParser::Gradient(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long p = v.progressiva;
  const Long g = v.value;
  const Item gradient_item = last_;
  if (!InCells(p, kRangeMargin)) return Beyond(p, kRangeMargin);
  // The previous gradient holds up to the cell before this line's cell.
  const int64_t n = ProfileCell(p);
  WarnBehind(n, gradient_cursor_, p, gradient_item_);
  if (n > 0) {
    do {
      if (!WriteGradient()) return Flow::kFault;
    } while (gradient_cursor_ < n);
  }
  gradient_ = g;
  gradient_item_ = gradient_item;
  return Flow::kContinue;
}

Flow RouteParser::Curve(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long start = v.progressiva;
  const Long length = v.length;
  if (!InCells(start, kRangeMargin)) return Beyond(start, kRangeMargin);
  double kappa = 0;
  // The class's digit in the key item, "1" searched for first.
  for (int c = 0; c < kCurveClasses; ++c) {
    if (Contains(key_.text, std::to_string(c + 1))) {
      kappa = kCurveClassTurns[c];
      break;
    }
  }
  if (kappa == 0) return Stop(kBadCurve);
  if (ContainsAnyCase(key_.text, "s")) {
    kappa = -kappa;
    // "curva destra": the "s" of the right side's word turns it left. The
    // sides' letters are looked for after the keyword's own "curva".
    const std::string_view keyword = LineOf(LineKind::kCurve).words[0];
    const size_t at = FindAnyCase(key_.text, keyword);
    if (at != std::string_view::npos &&
        ContainsAnyCase(key_.text.substr(at + keyword.size()), "d")) {
      Warn(kSidesMixed, key_, std::string(key_.text));
    }
  }
  if (start < plan_cursor_ - 1) {
    Diagnostic d = Warning(kLineBehindCursor, first_field_);
    d.position = start;
    d.cause = Diagnostic::Cause::kCurveBehind;
    Report(s_, std::move(d));
  }

  // A straight run up to the curve's start, then the curve; no point is
  // laid beyond the plan's last metre, nor past the cursor's limit. The
  // cursor moves the same whether or not the plan is kept, so every
  // command finds the same faults.
  const int64_t last = s_.celle.exists() ? s_.lunghezza_estesa : 1;
  auto run_to = [&](int64_t until, double step_kappa) {
    const int64_t end = std::min({until, last, kMaxPlanCursor});
    if (plan_cursor_ > end) return true;
    if (s_.tracciato.exists()) s_.tracciato.Lay(end, step_kappa);
    plan_cursor_ = end + 1;
    return plan_cursor_ <= kMaxPlanCursor;
  };
  if (!run_to(start, 0.0) || !run_to(int64_t{start} + length, kappa)) {
    Stop(kBadCurve);
    s_.diagnostics.back().cause = Diagnostic::Cause::kPlanTooLong;
    return Flow::kStopped;
  }
  return Flow::kContinue;
}

Flow RouteParser::Mountain(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long inizio = v.progressiva;
  if (!InCells(inizio, kRangeMargin)) return Beyond(inizio, kRangeMargin);
  // The procedure changes the kind for its caller; the line keeps what
  // its author wrote.
  Long tipo = v.tipo;
  return Placed(memo_montagna(s_, inizio, v.fine, tipo), inizio);
}

Flow RouteParser::SpeedBoard(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long posizione = v.progressiva;
  if (!InCells(posizione, kRangeMargin)) return Beyond(posizione, kRangeMargin);
  NoteOffCell(posizione);
  return Placed(memo_indicatori_v_max(s_, posizione, BoardOf(v)), posizione);
}

Flow RouteParser::Signboard(const SourceLine& line, LineValues& v) {
  if (!ReadFields(line.fields, &v)) return Flow::kFault;
  const Long p = v.progressiva;
  if (!InCells(p, kRangeMargin)) return Beyond(p, kRangeMargin);
  // Slot 0 is no record: an 81st signboard has no place.
  if (signboard_slot_ < kFirstStationSlot) return Stop(kTooManySignboards, p);
  NoteOffCell(p);
  const int64_t k = ObjectCell(p);
  Cella* cell = s_.celle.at(k);
  if (cell == nullptr) return Stop(kCellOutsideRoute, p);
  if (!cell->free()) return StopTaken(kSignboardCellTaken, p, k);
  cell->tipo = kSignboard;
  s_.placed_cells.push_back(k);
  cell->valore1 = static_cast<Integer>(signboard_slot_);
  s_.voci[signboard_slot_].nome = v.text;
  --signboard_slot_;
  return Flow::kContinue;
}

Flow RouteParser::WriteTails() {
  do {
    if (!WriteGradient()) return Flow::kFault;
  } while (gradient_cursor_ < int64_t{s_.n_celle} - 2);
  if (s_.scrivi_linea && s_.tracciato.exists()) {
    // The last two points stay empty.
    s_.tracciato.Lay(int64_t{s_.lunghezza_estesa} - 2, 0);
  }
  return Flow::kEnded;
}

}  // namespace scenario
