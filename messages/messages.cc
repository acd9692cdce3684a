#include "messages/messages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <span>

#include "base/windows_1252.h"
#include "compiler/source_lines.h"
#include "model/diagnostic_codes.h"

namespace scenario {
namespace {

struct Message {
  Long code;
  const char* italian;
  const char* english;
};

// Every code a compile can raise, with its warnings and notes. "{}" stands
// for what the diagnostic names.
constexpr Message kMessages[] = {
    {kRouteTooLong, "lunghezza del percorso oltre 1000000 m",
     "route length above 1000000 m"},
    {kReferenceNotOnCell,
     "progressiva chilometrica con inizio o km non multiplo di 50{}",
     "kilometric reference whose start or km value is not a multiple of "
     "50{}"},
    {kCabSignalStartNotOnCell,
     "inizio della ripetizione segnali non multiplo di 50",
     "cab signal repetition start not a multiple of 50"},
    {kCabSignalEndNotOnCell,
     "fine della ripetizione segnali non multipla di 50",
     "cab signal repetition end not a multiple of 50"},
    {kCabSignalCodeCountMissing,
     "la riga di ripetizione segnali non indica 4 o 9 codici",
     "the cab signal repetition line names neither 4 nor 9 codes"},
    {kSignboardCellTaken, "cartello su una cella già occupata",
     "signboard on a cell that is already taken"},
    {kPointCellTaken, "punto di abbattimento su una cella già occupata",
     "\"abbattimento\" point on a cell that is already taken"},
    {kStationNotOnCell, "progressiva della stazione non multipla di 50",
     "station progressive not a multiple of 50"},
    {kStationLengthNotMultipleOf100,
     "lunghezza della zona di stazione non multipla di 100",
     "station zone length not a multiple of 100"},
    {kTooManyStations, "troppe stazioni per i record lasciati dai cartelli",
     "too many stations for the records the signboards leave"},
    {kNoRoomBeforeSignal,
     "nessuna cella libera per il punto prima del segnale vicino al cartello "
     "di avviso",
     "no room for the point before a signal near a warning board"},
    {kNoRoomBeforeSlowDown,
     "nessuna cella libera in una finestra prima dell'inizio del "
     "rallentamento",
     "no free cell in a window before a slow-down's start"},
    {kNoRoomForSpacingPoint,
     "nessuna cella libera per un punto lungo il rallentamento o prima del "
     "segnale che lo segue",
     "no room for a point along the slow-down or before the signal after it"},
    {kBeyondCells, "riga oltre le celle del percorso{}: il testo finisce qui",
     "line beyond the route's cells{}: the text ends here"},
    {kSignalCellTaken, "segnale su una cella già occupata",
     "signal on a cell that is already taken"},
    {kWarningBoardCellTaken,
     "cartello di avviso del rallentamento su una cella già occupata",
     "slow-down warning board on a cell that is already taken"},
    {kSlowDownStartCellTaken,
     "inizio del rallentamento su una cella già occupata",
     "slow-down start on a cell that is already taken"},
    {kSlowDownEndCellTaken, "fine del rallentamento su una cella già occupata",
     "slow-down end on a cell that is already taken"},
    {kSlowDownMarkerCellTaken,
     "pannello distanziometrico del rallentamento su una cella già occupata",
     "slow-down approach marker on a cell that is already taken"},
    {kSpeedBoardCellTaken,
     "indicatore di velocità massima su una cella già occupata",
     "speed board on a cell that is already taken"},
    {kStationsTooClose,
     "zona di stazione a meno di 350 m dalla fine della zona precedente",
     "station zone less than 350 m after the previous zone's end"},
    {kStopZoneTooEarly, "la zona di fermata finisce entro i primi 100 m",
     "the stop zone ends within the first 100 m"},
    {kReadingFault, "errore di lettura: {}", "reading fault: {}"},
    {kCellOutsideRoute, "oggetto fuori dalle celle del percorso",
     "object outside the route's cells"},
    {kTooManyMountains, "più di 80 tratti di montagna",
     "more than 80 mountain stretches"},
    {kTooManySignboards, "più di 80 cartelli", "more than 80 signboards"},
    {kRouteTextMissing, "il testo del percorso non esiste",
     "the route text does not exist"},
    {kNoGeneralSection, "il testo del percorso non contiene \"[generale]\"",
     "the route text holds no \"[generale]\""},
    {kBadCurve,
     "curva senza la cifra della classe (da 1 a 6) nella parola chiave",
     "curve without its class digit (1 to 6) in the keyword"},
    {kReservedCodeTaken,
     "la cella 1 contiene già un valore dove va la costante di formato: un "
     "oggetto nei primi 25 m ha valori non nulli",
     "cell 1 already holds a value where the format constant goes: an object "
     "in the first 25 m has nonzero values"},
    {kReservedCheckTaken,
     "la cella 1 contiene già un valore dove va il codice di controllo",
     "cell 1 already holds a value where the check code goes"},
    {kNoRouteLength,
     "il testo del percorso non ha la riga \"lunghezza percorso\": nessuna "
     "cella, nessun file",
     "the route text has no \"lunghezza percorso\" line: no cells, no file"},
    {kUnknownKeyword,
     "parola chiave sconosciuta, riga ignorata (forse \"{}\"?)",
     "unknown keyword, line passed over (did you mean \"{}\"?)"},
    {kTextCutAtComma,
     "il testo finisce alla virgola; il resto della riga è letto come altre "
     "voci: per tenere la virgola scrivi il testo tra virgolette",
     "the text ends at the comma; the rest of the line is read as further "
     "items: to keep the comma, put the text in double quotes"},
    {kExtraFields, "campi oltre quelli che la riga prende, ignorati: {}",
     "fields beyond those the line takes, passed over: {}"},
    {kEmptyTrain,
     "dal testo del treno non si legge nulla: manca \"[generale]\" o una "
     "riga con una parola chiave; il treno non ha velocità né stazioni",
     "nothing is read from the train text: it has no \"[generale]\" or no "
     "line with a keyword; the train has no speed and no stations"},
    {kOutOfRange, "{}", "{}"},
    {kRepeatedLine, "\"{}\" ripetuta: vale l'ultima",
     "\"{}\" given again: the last one holds"},
    {kNotWindows1252,
     "testo non in Windows-1252 (forse UTF-8): il simulatore legge un byte "
     "per carattere",
     "text not in Windows-1252 (UTF-8?): the simulator reads one byte a "
     "character"},
    {kNameConverted,
     "\"{}\" scritto in Windows-1252, un byte per carattere; i caratteri "
     "fuori da esso diventano \"?\"",
     "\"{}\" written in Windows-1252, one byte a character; characters "
     "outside it become \"?\""},
    {kLineBehindCursor, "riga dietro al suo cursore: scrive una sola cella",
     "line behind its cursor: it writes one cell only"},
    {kLineAfterEnd, "righe dopo \"[fine]\": sono lette come le altre",
     "lines after \"[fine]\" are read like any others"},
    {kTimesNotIncreasing, "orario non successivo a quello di {}",
     "time not after the time of {}"},
    {kCommentedLine,
     "la riga contiene \"-\" ed è letta come commento, ma comincia con "
     "\"{}\": se è una riga, separa i campi con virgole",
     "the line holds a \"-\" and is read as a comment, yet begins with "
     "\"{}\": if it is a line, part its fields with commas"},
    {kNegativeLength,
     "{} negativa: il rallentamento finisce prima di cominciare",
     "{} is negative: the slow-down ends before it starts"},
    {kFieldFromNextLine,
     "manca il campo {}: la lettura lo prende dalla riga {}, e ciò che segue è "
     "letto spostato",
     "the field {} is missing: the reading takes it from line {}, and what "
     "follows is misread"},
    {kKeywordGlued,
     "manca la virgola dopo \"{}\": {} è letto come parte della parola chiave, "
     "e ogni campo prende il valore del successivo",
     "no comma after \"{}\": {} is read as part of the keyword, and each field "
     "takes the next one's value"},
    {kBadHeader, "\"{}\" non è un'intestazione: le manca una parentesi",
     "\"{}\" is no header: a bracket is missing"},
    {kTimetableNotKept,
     "orario non rispettabile da {} a {}: {} in orario, meno del tempo "
     "minimo {} alle velocità ammesse",
     "a time that cannot be kept from {} to {}: {} in the timetable, less "
     "than the least time {} at the speeds allowed"},
    {kReferencesCleared,
     "i riferimenti chilometrici restano vuoti: due condividono l'inizio "
     "maggiore, {} m, e la compilazione non trova il loro ordine",
     "the kilometric references are left empty: two share the greatest "
     "start, {} m, and the compile finds no order among them"},
    {kPastRouteEnd,
     "oltre la fine del percorso, nei 7000 m che le celle aggiungono",
     "past the route's end, in the 7000 m the cells add beyond it"},
    {kStoredOtherwise, "valore tenuto diverso da come è scritto",
     "value kept other than written"},
    {kOverwritten, "oggetto sovrascritto o nascosto nei file",
     "object overwritten or hidden in the files"},
    {kWritesNoCell, "tratto che non scrive celle",
     "stretch that writes no cell"},
    {kMeaningChanged, "riga che cambia il senso di un'altra",
     "line that changes another line's meaning"},
    {kFilesDiffer, "i file tengono altro da ciò che la riga dice",
     "the files hold other than the line says"},
    {kSidesMixed,
     "parola chiave della curva con le lettere di entrambi i lati: "
     "\"{}\" gira a sinistra perché contiene una \"s\"; scrivi curvad o "
     "curvas con la classe",
     "curve keyword holding the letters of both sides: \"{}\" turns left "
     "because it holds an \"s\"; write curvad or curvas with the class"},
    {kBlankInNumber,
     "\"{}\" è letto come due campi, {} e {}: uno spazio separa i campi; "
     "scrivi il numero senza spazi",
     "\"{}\" reads as two fields, {} and {}: a blank parts fields; write the "
     "number without blanks"},
    {kLineBeforeStart,
     "\"{}\" sta prima di \"[generale]\" (riga {}): questa riga e quelle "
     "fino a lì non sono lette",
     "\"{}\" stands before \"[generale]\" (line {}): this line and those up "
     "to there are not read"},
    {kStockCannotKeepTime,
     "orario non rispettabile da {} a {} con il treno {}: {} in orario, meno "
     "del tempo minimo {} con accelerazione e frenatura",
     "a time the train {} cannot keep from {} to {}: {} in the timetable, "
     "less than its least time {} with acceleration and braking"},
    {kNotOnCellBoundary, "non su un confine di cella: va alla cella più vicina",
     "not on a cell boundary: moves to the nearest cell"},
};

// Reading faults, as they read without a field and with one ("{}").
constexpr struct {
  ErrorSite::Fault fault;
  Message plain;
  Message in_field;
} kFaults[] = {
    {ErrorSite::Fault::kEndOfFile,
     {0, "il testo finisce dentro i campi di una riga",
      "the text ends inside a line's fields"},
     {0, "il testo finisce dentro i campi di una riga: manca il campo {}",
      "the text ends inside a line's fields: the field {} is missing"}},
    {ErrorSite::Fault::kNotANumber,
     {0, "il campo non è un numero", "the field is not a number"},
     {0, "il campo {} non è un numero", "the field {} is not a number"}},
    {ErrorSite::Fault::kBeyond32Bits,
     {0, "numero oltre i 32 bit", "number beyond 32 bits"},
     {0, "il campo {}: numero oltre i 32 bit",
      "the field {}: number beyond 32 bits"}},
    {ErrorSite::Fault::kBeyondField,
     {0, "valore oltre il suo campo", "value beyond its field"},
     {0, "{}", "{}"}},
    {ErrorSite::Fault::kTextMissing,
     {0, "il testo del treno non esiste", "the train text does not exist"},
     {0, "il testo del treno non esiste", "the train text does not exist"}},
    {ErrorSite::Fault::kUnexpected,
     {0, "errore imprevisto", "unexpected failure"},
     {0, "errore imprevisto", "unexpected failure"}},
    {ErrorSite::Fault::kNone,
     {0, "errore imprevisto", "unexpected failure"},
     {0, "errore imprevisto", "unexpected failure"}},
};

// Codes whose message differs by cause.
constexpr struct {
  Long code;
  Diagnostic::Cause cause;
  Message message;
} kCauses[] = {
    {kNotWindows1252,
     Diagnostic::Cause::kNotInCodePage,
     {0,
      "il carattere {} non è in Windows-1252: il testo non lo può tenere, "
      "la compilazione lo legge come \"?\" e il file salvato avrebbe \"?\"",
      "the character {} is not in Windows-1252: the text cannot hold it, the "
      "compile reads it as \"?\" and the saved file would hold \"?\""}},
    // What the audit of a compile finds: filled in order with the numbers
    // and the other line each names.
    {kPastRouteEnd,
     Diagnostic::Cause::kOwn,
     {0,
      "{} m è oltre la fine del percorso ({} m): nei 7000 m che le celle "
      "aggiungono dopo di essa, dove nessun treno corre",
      "{} m lies past the route's end ({} m): in the 7000 m the cells add "
      "beyond it, where no train is meant to run"}},
    {kPastRouteEnd,
     Diagnostic::Cause::kBeforeStart,
     {0, "{} m è prima dell'inizio del percorso (0 m, fino a {} m)",
      "{} m lies before the route's start (0 m, up to {} m)"}},
    {kStoredOtherwise,
     Diagnostic::Cause::kSpeedStep,
     {0,
      "velocità {} km/h tenuta come {} km/h: le celle tengono la velocità a "
      "passi di 5 km/h",
      "speed {} km/h is kept as {} km/h: the cells hold speeds in steps of "
      "5 km/h"}},
    {kStoredOtherwise,
     Diagnostic::Cause::kBoardStep,
     {0,
      "velocità destra {} km/h tenuta come {} km/h: l'indicatore tiene le "
      "velocità destre a passi di 5 km/h",
      "right speed {} km/h is kept as {} km/h: the board holds its right "
      "speeds in steps of 5 km/h"}},
    {kStoredOtherwise,
     Diagnostic::Cause::kTimeRaised,
     {0, "tempo {} s tenuto come {} s: un tempo da 1 a 100 è portato a 101",
      "time {} s is kept as {} s: a time of 1 to 100 is raised to 101"}},
    {kStoredOtherwise,
     Diagnostic::Cause::kTimeNotKept,
     {0,
      "tempo {} s non tenuto (la cella tiene {}): solo un segnale con sx 2 "
      "tiene il tempo",
      "time {} s is not kept (the cell holds {}): only a signal with sx 2 "
      "keeps a time"}},
    {kOverwritten,
     Diagnostic::Cause::kOwn,
     {0, "l'oggetto di questa riga nella cella {} è sovrascritto da {}",
      "this line's object in cell {} is overwritten by {}"}},
    {kOverwritten,
     Diagnostic::Cause::kByStation,
     {0,
      "l'oggetto di questa riga nella cella {} è sovrascritto dalla cella di "
      "fermata o dai preavvisi di una stazione ({})",
      "this line's object in cell {} is overwritten by the stop cell or "
      "markers of a station ({})"}},
    {kOverwritten,
     Diagnostic::Cause::kByGeneratedPoint,
     {0,
      "l'oggetto di questa riga nella cella {} è nascosto da un punto di "
      "abbattimento a 180 km/h che la compilazione vi pone (prima di un "
      "segnale o lungo un rallentamento)",
      "this line's object in cell {} is hidden by a 180 km/h point the "
      "compile places there (before a signal or along a slow-down)"}},
    {kOverwritten,
     Diagnostic::Cause::kPointLowered,
     {0,
      "la velocità di questo punto, nella cella {}, è abbassata a {} km/h: "
      "sta prima di un segnale nei 1000 m prima del cartello di avviso di un "
      "rallentamento",
      "this point's speed, in cell {}, is lowered to {} km/h: it stands "
      "before a signal in the 1000 m before a slow-down's warning board"}},
    {kStoredOtherwise,
     Diagnostic::Cause::kByte5Zeroed,
     {0,
      "byte5 {} tenuto come {}: il record lo tiene solo per una zona di 600 m "
      "o più, e non per la prima stazione",
      "byte5 {} is kept as {}: the record keeps it only for a zone of 600 m "
      "or more, and not for the first station"}},
    {kStoredOtherwise,
     Diagnostic::Cause::kEndFlagZeroed,
     {0,
      "fine zona +50 {} tenuto come {}: il record lo tiene solo per una zona "
      "centrata (tipi diversi da 5 a 8), e non per la prima stazione, dove "
      "sposta comunque la fine della zona",
      "zone end +50 {} is kept as {}: the record keeps it only for a centred "
      "zone (types other than 5 to 8), and not for the first station, where "
      "it still moves the zone's end"}},
    {kOverwritten,
     Diagnostic::Cause::kByFormat,
     {0,
      "il valore di questa riga nella cella {} è sovrascritto dalla "
      "costante di formato",
      "this line's value in cell {} is overwritten by the format constant"}},
    {kWritesNoCell,
     Diagnostic::Cause::kEndNotAfterStart,
     {0, "la fine, {} m, non è dopo l'inizio, {} m: il tratto non scrive celle",
      "its end, {} m, is not after its start, {} m: the stretch writes no "
      "cell"}},
    {kWritesNoCell,
     Diagnostic::Cause::kOneCell,
     {0,
      "lunghezza {} m: inizio e fine cadono nella cella {} e il segno di fine "
      "non resta; senza fine, la compilazione pone punti a 180 km/h ogni 400 "
      "m da lì alla fine del percorso (la lunghezza va in metri)",
      "length {} m: start and end fall in cell {} and no end mark is left; "
      "without an end, the compile places 180 km/h points every 400 m from "
      "there to the route's end (the length is in metres)"}},
    {kWritesNoCell,
     Diagnostic::Cause::kNoStretch,
     {0,
      "il suo valore non vale in nessuna cella: {} comincia nella stessa "
      "cella, {}",
      "its value holds in no cell: {} starts in the same cell, {}"}},
    {kMeaningChanged,
     Diagnostic::Cause::kOwn,
     {0,
      "letta dopo {}, che sta più avanti ({} m): le celle fin là sono già "
      "scritte, e questa riga cambia il tratto dopo di essa; le righe vanno "
      "in ordine di progressiva",
      "read after {}, which stands further on ({} m): the cells up to there "
      "are already written, and this line changes the stretch after it "
      "instead; the lines go in the order of their progressives"}},
    {kMeaningChanged,
     Diagnostic::Cause::kCloseStretch,
     {0,
      "il tipo {} diventa 3: il tratto comincia {} m dopo la fine di quello "
      "di {}, letto prima (150 m o meno){}",
      "its kind, {}, becomes 3: the stretch starts {} m after the one of {}, "
      "read before it, ends (150 m or less){}"}},
    {kMeaningChanged,
     Diagnostic::Cause::kNoStations,
     {0,
      "il testo del treno non ha stazioni: il treno non ha fermate né orario",
      "the train text has no station: the train has no stop and no "
      "timetable"}},
    {kFilesDiffer,
     Diagnostic::Cause::kOwn,
     {0, "le celle da {} a {} tengono {}, non il {} di questa riga{}",
      "cells {} to {} hold {}, not this line's {}{}"}},
    {kBeyondCells,
     Diagnostic::Cause::kEarlierCode,
     {0,
      "la lettura del treno si ferma qui: il codice 15 del percorso è "
      "ancora attivo",
      "the train text stops here: the route's code 15 is still set"}},
    {kReferencesCleared,
     Diagnostic::Cause::kNoPositiveKm,
     {0,
      "i riferimenti chilometrici restano vuoti: i loro inizi sommano a 0 e "
      "nessuno ha un km positivo, e la compilazione non trova il loro ordine",
      "the kilometric references are left empty: their starts add up to 0 "
      "and none has a positive km, and the compile finds no order among "
      "them"}},
    {kLineBehindCursor,
     Diagnostic::Cause::kCurveBehind,
     {0, "curva dietro al cursore del tracciato: curva dal cursore",
      "curve behind the plan's cursor: it curves from the cursor on"}},
    {kCommentedLine,
     Diagnostic::Cause::kHyphenInKeyword,
     {0,
      "la riga è letta come commento per il \"-\" nella sua parola chiave: "
      "scrivi \"{}\"",
      "the line is read as a comment for the \"-\" in its keyword: write "
      "\"{}\""}},
    {kUnknownKeyword,
     Diagnostic::Cause::kNoSuggestion,
     {0, "parola chiave sconosciuta, riga ignorata",
      "unknown keyword, line passed over"}},
    {kNoRouteLength,
     Diagnostic::Cause::kGeneralAgain,
     {0,
      "\"[generale]\" di nuovo: qui comincia il corpo del percorso, e la riga "
      "\"lunghezza percorso\" che segue è ignorata: nessuna cella, nessun file",
      "\"[generale]\" again: the route's body begins here, and the "
      "\"lunghezza percorso\" line after it is passed over: no cells, no "
      "file"}},
    {kBadHeader,
     Diagnostic::Cause::kGeneralAgain,
     {0,
      "\"{}\" di nuovo: qui comincia il corpo del percorso, e le righe "
      "generali che seguono sono ignorate",
      "\"{}\" again: the route's body begins here, and the general lines "
      "after it are passed over"}},
    {kBadHeader,
     Diagnostic::Cause::kNotClosed,
     {0,
      "\"{}\" non è un'intestazione, le manca una parentesi: la parte "
      "generale continua, e le righe del corpo che seguono sono ignorate "
      "fino alla prossima intestazione",
      "\"{}\" is no header, a bracket is missing: the general part goes on, "
      "and the body lines after it are passed over up to the next header"}},
    {kNoGeneralSection,
     Diagnostic::Cause::kMisspeltHeader,
     {0,
      "\"{}\" non è \"[generale]\": senza \"[generale]\" il testo del "
      "percorso non è letto",
      "\"{}\" is not \"[generale]\": without \"[generale]\" the route text "
      "is not read"}},
    {kEmptyTrain,
     Diagnostic::Cause::kMisspeltHeader,
     {0,
      "\"{}\" non è \"[generale]\": senza \"[generale]\" dal testo del "
      "treno non si legge nulla",
      "\"{}\" is not \"[generale]\": without \"[generale]\" nothing is "
      "read from the train text"}},
    {kCommentedLine,
     Diagnostic::Cause::kCommentComma,
     {0,
      "il commento finisce alla sua virgola: \"{}\" è letto come voci a sé, "
      "dove una parola chiave fa una riga; scrivi i commenti senza virgole",
      "the comment ends at its comma: \"{}\" is read as items of its own, "
      "where a keyword makes a line; write comments without commas"}},
    {kBadHeader,
     Diagnostic::Cause::kHeaderNamesLine,
     {0,
      "\"{}\" è letto come una riga \"{}\", non come un'intestazione: i "
      "suoi campi sono presi dalle righe che seguono; l'intestazione della "
      "sezione è \"{}\"",
      "\"{}\" is read as a \"{}\" line, not as a header: its fields are "
      "taken from the lines after it; the section's header is \"{}\""}},
    {kUnknownKeyword,
     Diagnostic::Cause::kTrainLineInRoute,
     {0,
      "\"{}\" è una riga del testo del treno: nel testo del percorso è "
      "ignorata",
      "\"{}\" is a line of the train text: in the route text it is passed "
      "over"}},
    {kUnknownKeyword,
     Diagnostic::Cause::kRouteLineInTrain,
     {0,
      "\"{}\" è una riga del testo del percorso: nel testo del treno è "
      "ignorata",
      "\"{}\" is a line of the route text: in the train text it is passed "
      "over"}},
    {kNoGeneralSection,
     Diagnostic::Cause::kWideText,
     {0,
      "il testo del percorso è salvato in {}, più byte per carattere, e non "
      "si legge: salvalo in Windows-1252 (ANSI), un byte per carattere",
      "the route text is saved as {}, several bytes a character, and cannot "
      "be read: save it as Windows-1252 (ANSI), one byte a character"}},
    {kEmptyTrain,
     Diagnostic::Cause::kWideText,
     {0,
      "il testo del treno è salvato in {}, più byte per carattere, e non si "
      "legge nulla: salvalo in Windows-1252 (ANSI), un byte per carattere",
      "the train text is saved as {}, several bytes a character, and nothing "
      "is read from it: save it as Windows-1252 (ANSI), one byte a "
      "character"}},
    {kNoRouteLength,
     Diagnostic::Cause::kSwapped,
     {0,
      "il testo del percorso non ha la riga \"lunghezza percorso\" e "
      "contiene righe del testo del treno: i due testi sono dati al "
      "contrario? Il testo del percorso va per primo",
      "the route text has no \"lunghezza percorso\" line and holds lines of "
      "the train text: are the two texts given the other way round? The "
      "route text goes first"}},
    {kEmptyTrain,
     Diagnostic::Cause::kSwapped,
     {0,
      "dal testo del treno non si legge nulla, e contiene righe del testo "
      "del percorso: i due testi sono dati al contrario? Il testo del treno "
      "va per secondo",
      "nothing is read from the train text, and it holds lines of the route "
      "text: are the two texts given the other way round? The train text "
      "goes second"}},
    {kBadCurve,
     Diagnostic::Cause::kPlanTooLong,
     {0, "il tracciato va oltre 1000000 m", "the plan runs past 1000000 m"}},
    {kStationsTooClose,
     Diagnostic::Cause::kOutOfOrder,
     {0,
      "stazione prima della precedente, {}: le stazioni vanno in ordine di "
      "progressiva",
      "station before the previous one, {}: stations go in the order of "
      "their progressives"}},
};

// The words of a failed file operation, in one language.
struct FileWords {
  const char* cannot;
  const char* read;
  const char* write;
  const char* remove;
  const char* number;
};
constexpr FileWords kItalianFileWords = {"Impossibile", "leggere", "scrivere",
                                         "cancellare", "errore"};
constexpr FileWords kEnglishFileWords = {"cannot", "read", "write", "delete",
                                         "errno"};

const char* Pick(const Message& m, Language language) {
  return language == Language::kItalian ? m.italian : m.english;
}

std::string Fill(std::string text, const std::string& value) {
  const size_t at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Each value fills the next place after the one before: a value that
// holds "{}" itself (a name from a text) stays as it is.
std::string Fill(std::string text, std::span<const std::string> values) {
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find("{}", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}
std::string Fill(std::string text, std::initializer_list<std::string> values) {
  return Fill(std::move(text), std::span(values.begin(), values.size()));
}

const Message* Find(Long code) {
  for (const Message& m : kMessages) {
    if (m.code == code) return &m;
  }
  return nullptr;
}

}  // namespace

std::string FieldName(FieldRef ref, Language language) {
  const SourceField* field = FieldAt(ref);
  if (field == nullptr) return "";
  return std::string(language == Language::kItalian ? field->italian
                                                    : field->english);
}

std::string FieldValue(FieldRef ref, int64_t value, Language language) {
  const SourceField* field = FieldAt(ref);
  if (field == nullptr) return std::to_string(value);
  const bool it = language == Language::kItalian;
  std::string text = FieldName(ref, language);
  text += ' ';
  if (field->width == Width::kText) text += it ? "di " : "of ";
  text += std::to_string(value);
  if (field->width == Width::kText) {
    text += it ? " caratteri" : " characters";
  } else if (!field->unit.empty()) {
    text += ' ';
    text += field->unit;
  }
  return text;
}

std::string FieldRange(FieldRef ref, Language language) {
  const SourceField* field = FieldAt(ref);
  if (field == nullptr) return "";
  const bool it = language == Language::kItalian;
  return std::string(it ? "da " : "from ") + std::to_string(field->min) +
         (it ? " a " : " to ") + std::to_string(field->max);
}

namespace {

// A value outside its field's range that the reading keeps: what it became.
std::string OutOfRange(const Diagnostic& d, Language language) {
  const bool it = language == Language::kItalian;
  std::string text =
      FieldValue(d.site.field, d.site.value.value_or(0), language) +
      (it ? " fuori dall'intervallo " : " outside the range ") +
      FieldRange(d.site.field, language);
  if (d.stored && *d.stored != d.site.value) {
    text += (it ? ": il campo ne tiene i bit bassi, "
                : ": the field keeps its low bits, ") +
            std::to_string(*d.stored);
  }
  return text;
}

// A number written another way than the reading takes it: whole
// sentences, filled with what was found.
constexpr struct {
  ErrorSite::Misread misread;
  Message message;
} kMisreadings[] = {
    {ErrorSite::Misread::kUnit,
     {0, "\"{}\" è un'unità dopo il numero: scrivi il numero da solo ({})",
      "\"{}\" is a unit after the number: write the number alone ({})"}},
    {ErrorSite::Misread::kClock,
     {0,
      "\"{}\" è un orario in un campo: ore, minuti e secondi sono tre campi, "
      "separati da virgole",
      "\"{}\" is a time in one field: hours, minutes and seconds are three "
      "fields, parted by commas"}},
    {ErrorSite::Misread::kLookalike,
     {0,
      "contiene {}, che sembra una cifra, un segno o uno spazio ma non lo è: "
      "scrivi il carattere ASCII",
      "it holds {}, which looks like a digit, a sign or a blank but is none: "
      "write the ASCII character"}},
    {ErrorSite::Misread::kFieldsShort,
     {0, "la riga ha {} campi, ne prende {}: ne manca uno prima di qui",
      "the line has {} fields and takes {}: one is missing before here"}},
};

std::string MisreadText(const ErrorSite& site, Language language) {
  const bool it = language == Language::kItalian;
  for (const auto& m : kMisreadings) {
    if (m.misread != site.misread) continue;
    switch (site.misread) {
      case ErrorSite::Misread::kUnit: {
        const SourceField* field = FieldAt(site.field);
        const std::string unit =
            field == nullptr || field->unit.empty()
                ? std::string(it ? "il campo non ha unità"
                                 : "the field has no unit")
                : (it ? "il campo conta in " : "the field counts in ") +
                      std::string(field->unit);
        return Fill(Pick(m.message, language), {site.found, unit});
      }
      case ErrorSite::Misread::kFieldsShort:
        return Fill(
            Pick(m.message, language),
            {site.found,
             std::to_string(LineOf(static_cast<LineKind>(site.field.line))
                                .fields.size())});
      default:
        return Fill(Pick(m.message, language), site.found);
    }
  }
  return "";
}

std::string FaultText(const ErrorSite& site, Language language) {
  const bool it = language == Language::kItalian;
  const std::string from = std::to_string(site.taken_from_line);
  if (site.taken_from_line > 0 && site.field.valid() &&
      site.fault == ErrorSite::Fault::kNotANumber) {
    return (it ? "manca il campo " : "the field ") +
           FieldName(site.field, language) +
           (it ? " su questa riga: la lettura lo prende dalla riga " + from +
                     ", dove non è un numero"
               : " is missing from this line: the reading takes it from "
                 "line " +
                     from + ", where it is no number");
  }
  for (const auto& f : kFaults) {
    if (f.fault != site.fault) continue;
    if (!site.field.valid()) return Pick(f.plain, language);
    std::string named = FieldName(site.field, language);
    if (site.fault == ErrorSite::Fault::kBeyondField && site.value) {
      named = FieldValue(site.field, *site.value, language) + ": " +
              FieldRange(site.field, language);
    }
    std::string text = Fill(Pick(f.in_field, language), named);
    if (site.fault == ErrorSite::Fault::kNotANumber &&
        site.misread != ErrorSite::Misread::kNone) {
      return text + ": " + MisreadText(site, language);
    }
    if (site.fault == ErrorSite::Fault::kNotANumber) {
      text += (it ? ": prende un numero " : ": it takes a number ") +
              FieldRange(site.field, language);
    }
    if (site.taken_from_line > 0) {
      text += (it ? " (preso dalla riga " : " (taken from line ") + from + ")";
    }
    return text;
  }
  return Pick(kFaults[std::size(kFaults) - 1].plain, language);
}

// A timetable time, "h:mm:ss", from its seconds.
std::string ClockText(int64_t seconds) {
  const bool negative = seconds < 0;
  const uint64_t t = negative ? 0 - static_cast<uint64_t>(seconds)
                              : static_cast<uint64_t>(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%s%llu:%02llu:%02llu", negative ? "-" : "",
                static_cast<unsigned long long>(t / 3600),
                static_cast<unsigned long long>(t / 60 % 60),
                static_cast<unsigned long long>(t % 60));
  return text;
}

// What holds a taken cell, by its kind.
constexpr struct {
  Byte kind;
  const char* italian;
  const char* english;
} kHolders[] = {
    {kSignal, "un segnale", "a signal"},
    {kSlowDownEnd, "la fine di un rallentamento", "a slow-down's end"},
    {kSlowDownStart, "l'inizio di un rallentamento", "a slow-down's start"},
    {kWarningBoard, "il cartello di avviso di un rallentamento",
     "a slow-down's warning board"},
    {kSlowDownMarker, "un pannello distanziometrico", "an approach marker"},
    {kSpeedBoard, "un indicatore di velocità massima", "a speed board"},
    {kStopPoint, "il punto di fermata di una stazione",
     "a station's stop point"},
    {kSpeedPoint, "un punto di abbattimento", "an \"abbattimento\" point"},
    {kPlainPoint, "un punto di abbattimento", "an \"abbattimento\" point"},
    {kSignboard, "un cartello", "a signboard"},
};

std::string HolderOf(int64_t tipo, Language language) {
  const bool it = language == Language::kItalian;
  for (const auto& h : kHolders) {
    if (h.kind == tipo) return it ? h.italian : h.english;
  }
  return (it ? "un oggetto di tipo " : "an object of kind ") +
         std::to_string(tipo);
}

bool IsCellTaken(Long code) {
  return code == kSignboardCellTaken || code == kPointCellTaken ||
         (code >= kSignalCellTaken && code <= kSpeedBoardCellTaken);
}

// What a taken cell holds, and the line that put it there: ": la cella
// 41 ha già un segnale, dalla riga 12 di R_7-.txt".
std::string TakenBy(const Diagnostic& d, Language language) {
  const bool it = language == Language::kItalian;
  if (!d.stored || d.values.empty()) return "";
  std::string text =
      (it ? ": la cella " : ": cell ") + std::to_string(d.values[0]) +
      (it ? " ha già " : " holds ") + HolderOf(*d.stored, language);
  if (d.related.line > 0) {
    text += (it ? ", dalla riga " : ", from line ") +
            std::to_string(d.related.line);
    if (d.related.file != d.site.file) {
      text += (it ? " di " : " of ") + d.related.file;
    }
  }
  return text;
}

// A text from the source, quoted, cut where it runs long.
std::string Quoted(std::string_view text) {
  constexpr size_t kLongest = 40;
  if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
}

// Fields beyond a line's: how many it takes, what was passed over and
// what the line was read as; a thousands separator named as the cause.
std::string ExtraFields(const Diagnostic& d, Language language) {
  const bool it = language == Language::kItalian;
  const SourceLine& line = LineOf(static_cast<LineKind>(d.site.field.line));
  std::string read;
  for (size_t i = 0; i < d.values.size(); ++i) {
    if (i > 0) read += ", ";
    read += FieldValue({d.site.field.line, static_cast<int>(i)}, d.values[i],
                       language);
  }
  const std::string n = std::to_string(line.fields.size());
  const bool one = line.fields.size() == 1;
  std::string text =
      (it ? (one ? std::string("campi oltre l'unico che la riga prende")
                 : "campi oltre i " + n + " che la riga prende")
          : (one ? std::string("fields beyond the one the line takes")
                 : "fields beyond the " + n + " the line takes")) +
      (it ? ", ignorati: " : ", passed over: ") + Quoted(d.detail) +
      (it ? "; la riga è letta come " : "; the line reads as ") + read;
  if (d.cause == Diagnostic::Cause::kThousands && d.values.size() >= 2) {
    char three[8];
    std::snprintf(three, sizeof three, "%03d",
                  static_cast<int>(d.values[1] % 1000));
    const std::string high = std::to_string(d.values[0]);
    text = "\"" + high + "," + three +
           (it ? "\" è letto come due campi (la virgola separa i campi: scrivi "
               : "\" reads as two fields (a comma parts fields: write ") +
           high + three + "): " + text;
  }
  return text;
}

// "line 12", or "line 12 of FILE" when another text holds it.
std::string LineNamed(const ErrorSite& other, const ErrorSite& here,
                      Language language) {
  const bool it = language == Language::kItalian;
  std::string text = (it ? "la riga " : "line ") + std::to_string(other.line);
  if (other.file != here.file) text += (it ? " di " : " of ") + other.file;
  return text;
}

std::string AuditText(const Diagnostic& d, Language language) {
  const bool it = language == Language::kItalian;
  const Message* message = nullptr;
  for (const auto& f : kCauses) {
    if (f.code == d.code && f.cause == d.cause) message = &f.message;
  }
  if (message == nullptr) return Pick(*Find(d.code), language);
  std::vector<std::string> values;
  for (int64_t v : d.values) values.push_back(std::to_string(v));
  const std::string other =
      d.related.line > 0 ? LineNamed(d.related, d.site, language) : "";
  switch (d.code) {
    case kOverwritten:
      if (d.cause == Diagnostic::Cause::kOwn ||
          d.cause == Diagnostic::Cause::kByStation) {
        values.resize(1);
        values.push_back(other);
      }
      break;
    case kWritesNoCell:
      if (d.cause == Diagnostic::Cause::kNoStretch) {
        values.insert(values.begin(), other);
      }
      break;
    case kMeaningChanged:
      if (d.cause == Diagnostic::Cause::kOwn) {
        values.insert(values.begin(), other);
      } else if (d.cause == Diagnostic::Cause::kCloseStretch &&
                 values.size() == 3) {
        const bool out_of_order = d.values[2] != 0;
        values[2] = other;
        values.push_back(!out_of_order ? ""
                         : it ? ", che sta più avanti: le righe sono fuori "
                                "ordine"
                              : ", which stands further on: the lines are out "
                                "of order");
      }
      break;
    case kFilesDiffer:
      values.resize(4);
      values.push_back(other.empty()
                           ? ""
                           : (it ? ", come " : ", as ") + other +
                                 (it ? " le ha scritte" : " left them"));
      break;
  }
  return Fill(Pick(*message, language), values);
}

}  // namespace

std::string MessageFor(const Diagnostic& told, Language language) {
  // What the message names from a text (a station's name, a key item) is
  // shown in UTF-8 as its author reads it: texts are Windows-1252. A
  // control character in it is shown as a terminal echoes it, never sent
  // to one; a line end parts the lines of a detail of several.
  const auto control = [](char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') ||
           c == 0x7F;
  };
  const bool high = std::any_of(told.detail.begin(), told.detail.end(),
                                [](char c) { return c & 0x80; }) &&
                    !IsUtf8BeyondAscii(told.detail);
  const bool raw =
      high || std::any_of(told.detail.begin(), told.detail.end(), control);
  Diagnostic converted;
  if (raw) {
    converted = told;
    converted.detail.clear();
    const std::string utf8 = high ? FromWindows1252(told.detail) : told.detail;
    for (const char c : utf8) {
      if (control(c)) {
        converted.detail += '^';
        converted.detail += static_cast<char>(c ^ 0x40);
      } else {
        converted.detail += c;
      }
    }
  }
  const Diagnostic& d = raw ? converted : told;
  const bool it = language == Language::kItalian;
  // The audit's findings, 219 to 224, are worded by their cause.
  if (d.code >= kPastRouteEnd && d.code <= kFilesDiffer) {
    return AuditText(d, language);
  }
  for (const auto& c : kCauses) {
    if (c.cause == d.cause &&
        (c.code == d.code || c.cause == Diagnostic::Cause::kEarlierCode)) {
      // A detail of several lines fills one "{}" a line.
      std::vector<std::string> parts;
      size_t from = 0;
      for (size_t at; (at = d.detail.find('\n', from)) != std::string::npos;
           from = at + 1) {
        parts.push_back(d.detail.substr(from, at - from));
      }
      parts.push_back(d.detail.substr(from));
      return Fill(Pick(c.message, language), parts);
    }
  }
  std::string named = d.detail;
  switch (d.code) {
    case kReadingFault:
      named = FaultText(d.site, language);
      break;
    case kOutOfRange:
      named = OutOfRange(d, language);
      break;
    case kExtraFields:
      return ExtraFields(d, language);
    case kBeyondCells:
      named.clear();
      if (d.stored) {
        named = (it ? " (la progressiva più alta qui è "
                    : " (the highest progressive here is ") +
                std::to_string(*d.stored) + ")";
      }
      break;
    case kNegativeLength:
      named = FieldValue(d.site.field, d.site.value.value_or(0), language);
      break;
    case kFieldFromNextLine:
      return Fill(Pick(*Find(d.code), language),
                  {FieldName(d.site.field, language),
                   std::to_string(d.values.empty() ? 0 : d.values[0])});
    case kLineBeforeStart:
      return Fill(Pick(*Find(d.code), language),
                  {d.detail, std::to_string(d.related.line)});
    case kBlankInNumber:
      if (d.values.size() == 2) {
        return Fill(Pick(*Find(d.code), language),
                    {d.detail, std::to_string(d.values[0]),
                     std::to_string(d.values[1])});
      }
      break;
    case kKeywordGlued:
      return Fill(
          Pick(*Find(d.code), language),
          {d.detail, std::to_string(d.values.empty() ? 0 : d.values[0])});
    case kReferencesCleared:
      named = std::to_string(d.values.empty() ? 0 : d.values[0]);
      break;
    case kTimetableNotKept:
      if (d.values.size() == 2) {
        // A least time below zero: a speed of 0 bars the stretch.
        const std::string least =
            d.values[1] < 0
                ? (it ? "infinito (velocità 0)" : "endless (speed 0)")
                : ClockText(d.values[1]);
        // The two stations, on a line each.
        const size_t split = d.detail.find('\n');
        return Fill(
            Pick(*Find(d.code), language),
            {d.detail.substr(0, split),
             split == std::string::npos ? "" : d.detail.substr(split + 1),
             ClockText(d.values[0]), least});
      }
      break;
    case kStockCannotKeepTime:
      if (d.values.size() >= 2) {
        // The two stations and the train, on a line each.
        const size_t split = d.detail.find('\n');
        const size_t train = d.detail.find('\n', split + 1);
        const std::string from = d.detail.substr(0, split);
        const std::string to =
            split == std::string::npos
                ? ""
                : d.detail.substr(split + 1, train - split - 1);
        const std::string stock =
            train == std::string::npos ? "" : d.detail.substr(train + 1);
        const std::string least =
            d.values[1] < 0 ? (it ? "infinito (il treno si ferma in salita)"
                                  : "endless (the train stalls on a rise)")
                            : ClockText(d.values[1]);
        const std::string scheduled = ClockText(d.values[0]);
        return it ? Fill(Pick(*Find(d.code), language),
                         {from, to, stock, scheduled, least})
                  : Fill(Pick(*Find(d.code), language),
                         {stock, from, to, scheduled, least});
      }
      break;
    case kTimesNotIncreasing:
      if (d.values.size() == 2) {
        return (it ? "orario " : "time ") + ClockText(d.values[0]) +
               (it ? " non successivo a quello di " : " not after that of ") +
               d.detail + ", " + ClockText(d.values[1]);
      }
      break;
    case kUnknownKeyword:
      if (d.cause == Diagnostic::Cause::kOtherPart) {
        const bool in_body = !d.values.empty() && d.values[0] != 0;
        const std::string at = std::to_string(d.related.line);
        if (in_body) {
          const std::string begins =
              d.related.line == 0 ? ""
              : it                ? ", che comincia alla riga " + at + ","
                                  : ", which begins at line " + at + ",";
          return "\"" + d.detail + "\"" +
                 (it ? " è una riga della parte generale: nel corpo del "
                       "percorso" +
                           begins + " è ignorata"
                     : " is a line of the general part: in the route's "
                       "body" +
                           begins + " it is passed over");
        }
        const std::string where =
            d.related.line == 0 ? ""
            : d.values.size() > 1
                ? (it ? ", e l'intestazione della sua sezione sta alla riga "
                      : ", and its section's header stands at line ") +
                      at
                : (it ? ", alla riga " : ", at line ") + at;
        return "\"" + d.detail + "\"" +
               (it ? " è una riga del corpo del percorso: nella parte "
                     "generale è ignorata; il corpo comincia alla prima "
                     "intestazione dopo \"[generale]\""
                   : " is a line of the route's body: in the general part it "
                     "is passed over; the body begins at the first header "
                     "after \"[generale]\"") +
               where;
      }
      break;
    case kLineBehindCursor: {
      // The line read before it, that took the cursor where it stands.
      std::string after;
      if (d.related.line > 0) {
        after = (it ? " (il cursore è già alla cella della riga "
                    : " (the cursor is already at the cell of line ") +
                std::to_string(d.related.line);
        if (d.related.file != d.site.file) {
          after += (it ? " di " : " of ") + d.related.file;
        }
        after += ")";
      }
      if (d.cause == Diagnostic::Cause::kWritesNoCell) {
        return (it ? "riga dietro al suo cursore: non scrive celle, e il suo "
                     "valore vale dalla cella "
                   : "line behind its cursor: it writes no cell, and its value "
                     "holds from cell ") +
               std::to_string(d.stored.value_or(0)) + (it ? " in poi" : " on") +
               after;
      }
      if (d.cause == Diagnostic::Cause::kOwn) {
        return Pick(*Find(d.code), language) + after;
      }
      break;
    }
    case kReferenceNotOnCell:
      if (d.site.field.valid() && d.site.value) {
        named = ": " + FieldValue(d.site.field, *d.site.value, language);
      }
      break;
    case kNotOnCellBoundary:
      if (d.stored) {
        return (it ? "non su un confine di cella: va alla cella "
                   : "not on a cell boundary: goes to cell ") +
               std::to_string(*d.stored) +
               (it ? ", che sta per la progressiva "
                   : ", which stands for progressive ") +
               std::to_string(d.values.empty() ? (*d.stored - 1) * kCellLength
                                               : d.values[0]);
      }
      break;
  }
  if (const Message* m = Find(d.code)) {
    std::string text = Fill(Pick(*m, language), named);
    if (IsCellTaken(d.code)) text += TakenBy(d, language);
    return text;
  }
  return it ? "codice sconosciuto" : "unknown code";
}

namespace {

// What a damaged file's layout expected where it broke, with its numbers
// ("{}") in the order the status lists them.
constexpr struct {
  Status::Damage damage;
  const char* italian;
  const char* english;
} kDamages[] = {
    {Status::Damage::kCellRecordCut,
     "un record di cella di 15 byte, trovati {} byte",
     "a 15-byte cell record, found {} bytes"},
    {Status::Damage::kRecordHeadCut,
     "una testata di record di {} byte del record {} ({} byte rimasti)",
     "a {}-byte record head of record {} ({} bytes left)"},
    {Status::Damage::kNameLengthNegative,
     "una lunghezza del nome da 0 a 32767 nel record {}, trovato {}",
     "a name length of 0 to 32767 in record {}, found {}"},
    {Status::Damage::kNameCut,
     "un nome di {} byte del record {} ({} byte rimasti)",
     "a name of {} bytes of record {} ({} bytes left)"},
    {Status::Damage::kRecordTailCut,
     "una coda di record di {} byte del record {} ({} byte rimasti)",
     "the {}-byte record tail of record {} ({} bytes left)"},
    {Status::Damage::kBankTooLong,
     "la fine del file dopo {} record, trovati altri {} byte",
     "the end of the file after {} records, found {} more bytes"},
    {Status::Damage::kPlanValueKind,
     "un valore del tracciato di tipo 0, 2 o 5, trovato {}",
     "a plan value kind 0, 2 or 5, found {}"},
    {Status::Damage::kPlanValueCut,
     "un valore del tracciato intero ({} byte rimasti)",
     "a whole plan value ({} bytes left)"},
    {Status::Damage::kPlanValuesOdd,
     "tanti valori y quanti valori x, trovati {} valori",
     "as many y values as x values, found {} values"},
};

// What a damaged file lacks: "expected ... at byte N".
std::string Expected(const Status& damaged, Language language) {
  const bool it = language == Language::kItalian;
  std::string what;
  for (const auto& d : kDamages) {
    if (d.damage != damaged.damage()) continue;
    what = it ? d.italian : d.english;
    for (int64_t n : damaged.numbers()) what = Fill(what, std::to_string(n));
  }
  return (it ? "atteso " : "expected ") + what +
         (it ? " al byte " : " at byte ") + std::to_string(damaged.offset());
}

// One failure, without those that came with it.
std::string MessageForOne(const Status& status, Language language) {
  const bool it = language == Language::kItalian;
  switch (status.kind()) {
    case Status::Kind::kOk:
      return "ok";
    case Status::Kind::kFile: {
      const FileWords& words = it ? kItalianFileWords : kEnglishFileWords;
      const char* verb =
          status.operation() == Status::Operation::kRead    ? words.read
          : status.operation() == Status::Operation::kWrite ? words.write
                                                            : words.remove;
      return std::string(words.cannot) + " " + verb + " " + status.path() +
             ": " + ErrnoText(status.number(), language) + " (" + words.number +
             " " + std::to_string(status.number()) + ")";
    }
    case Status::Kind::kDamaged:
      return status.path() + ": " + Expected(status, language);
    case Status::Kind::kOutOfMemory:
      return it ? "memoria esaurita" : "out of memory";
    case Status::Kind::kNotAFile:
      return status.path() + (it ? ": non è un file (una pipe, un dispositivo "
                                   "o una cartella non si leggono)"
                                 : ": not a file (a pipe, a device or a "
                                   "folder is not read)");
  }
  return "";
}

}  // namespace

std::string MessageFor(const Status& status, Language language) {
  std::string text = MessageForOne(status, language);
  for (const Status& next : status.also()) {
    text += "\n" + MessageForOne(next, language);
  }
  return text;
}

std::string DamagedFileText(const Status& status, std::string_view kind,
                            Language language) {
  const bool it = language == Language::kItalian;
  return status.path() + (it ? " non è un file " : " is no ") +
         std::string(kind) + (it ? ": " : " file: ") +
         Expected(status, language);
}

std::string NameFaultText(NameFault fault, const Identity& identity,
                          bool is_route, Language language) {
  const bool it = language == Language::kItalian;
  const std::string what =
      is_route ? (it ? "il nome della linea" : "the route name")
               : (it ? "il numero del treno" : "the train number");
  switch (fault) {
    case NameFault::kNone:
      break;
    case NameFault::kEmpty:
      return what + (it ? " è vuoto" : " is empty");
    case NameFault::kSeparator:
      return what +
             (it ? " contiene \"/\": darebbe file in un'altra cartella"
                 : " holds a \"/\": its files would land in another folder");
    case NameFault::kDots:
      return what + (it ? " non può essere \".\" o \"..\""
                        : " cannot be \".\" or \"..\"");
    case NameFault::kControl:
      return what + (it ? " contiene un carattere di controllo"
                        : " holds a control character");
    case NameFault::kNotForWindows:
      return what + " \"" +
             (is_route ? identity.route_name : identity.train_number) + "\"" +
             (it ? " contiene un carattere che Windows non ammette nei "
                   "nomi dei file (< > : \" \\ | ? *) o finisce con "
                   "un punto o uno spazio"
                 : " holds a character Windows forbids in file names "
                   "(< > : \" \\ | ? *) or ends in a dot or a blank");
    case NameFault::kTooLong:
      return it ? "il nome della linea e il numero del treno sono troppo "
                  "lunghi: i nomi dei file supererebbero 255 byte"
                : "the route name and train number are too long: their file "
                  "names would pass 255 bytes";
    case NameFault::kCollision: {
      const auto [one, other] = CollidingNames(identity);
      return what + " \"" +
             (is_route ? identity.route_name : identity.train_number) + "\"" +
             (it ? " darebbe a due file lo stesso nome: " + one + " e " + other
                 : " would give two files one name: " + one + " and " + other);
    }
  }
  return "";
}

namespace {

constexpr struct {
  ToolMessage id;
  const char* italian;
  const char* english;
} kToolMessages[] = {
    {ToolMessage::kNoCellsCompiled,
     "Nessuna cella compilata: la lettura del percorso si e' fermata prima "
     "della sua lunghezza (codice {})",
     "No cells compiled: the reading of the route stopped before its length "
     "(code {})"},
    {ToolMessage::kRouteNotNamed,
     "il testo del percorso non si chiama \"<linea>_linea.txt\": dai "
     "--route-name",
     "the route text is not named \"<route>_linea.txt\": give --route-name"},
    {ToolMessage::kTrainNotNamed,
     "il testo del treno non si chiama \"<linea>_<treno>-.txt\": dai "
     "--train-number",
     "the train text is not named \"<route>_<train>-.txt\": give "
     "--train-number"},
    {ToolMessage::kNamesDifferInCase,
     "il nome del testo del treno comincia con \"{}\", quello del percorso "
     "con \"{}\": differiscono solo per maiuscole e minuscole, e i nomi "
     "dei file devono coincidere lettera per lettera: rinomina uno dei due "
     "testi, o dai --train-number",
     "the train text's name begins with \"{}\", the route text's with "
     "\"{}\": they differ only in letter case, and the files' names must "
     "match letter for letter: rename one of the texts, or give "
     "--train-number"},
    {ToolMessage::kNotForWindows,
     "avviso: {}: il pacchetto non potrà essere copiato su Windows",
     "warning: {}: the package cannot be copied to Windows"},
    {ToolMessage::kUnknownKind,
     "dal nome di {} non si capisce il tipo di file: dai --kind cells, train "
     "o plan",
     "cannot tell the kind of {} from its name: give --kind cells, train or "
     "plan"},
    {ToolMessage::kNoPackage,
     "nessun pacchetto in {}: nessun file <linea>_<treno>.dat accanto al "
     "suo <linea>_<treno>.sim",
     "no package in {}: no <route>_<train>.dat beside its "
     "<route>_<train>.sim"},
    {ToolMessage::kTextsOrPackage,
     "dai un testo del percorso e uno del treno, oppure --from un pacchetto",
     "give a route and a train text, or --from a package"},
    {ToolMessage::kTextsAndPackage,
     "dai i testi oppure --from un pacchetto, non entrambi",
     "give the texts or --from a package, not both"},
    {ToolMessage::kNoCellsToPlot,
     "la compilazione non ha celle: il motivo lo dice check",
     "the compile left no cells: run check for the reason"},
    {ToolMessage::kNotCompiledPast,
     "non compilato oltre {}: {}. Il disegno e le tabelle mostrano quanto "
     "letto fino lì.",
     "not compiled past {}: {}. The drawing and the tables show what was read "
     "up to there."},
    {ToolMessage::kTrainNotRead, " Il testo del treno non è letto.",
     " The train text is not read."},
    {ToolMessage::kTrainReadToFirstObject,
     " Il testo del treno è letto fino al suo primo segnale o rallentamento.",
     " The train text is read up to its first signal or slow-down."},
    {ToolMessage::kCompiledWithError, "compilato con {}.", "compiled with {}."},
    {ToolMessage::kPlotWritten, "disegno scritto in {}", "plot written to {}"},
    {ToolMessage::kPackageWritten, "pacchetto scritto in {}",
     "package written in {}"},
    {ToolMessage::kUnknownCommandNear,
     "comando sconosciuto \"{}\": forse \"{}\"?",
     "unknown command \"{}\": did you mean \"{}\"?"},
    {ToolMessage::kUnknownCommand,
     "comando sconosciuto \"{}\": i comandi sono {}",
     "unknown command \"{}\": the commands are {}"},
    {ToolMessage::kNoCommand, "manca il comando: {} (--help per l'aiuto)",
     "no command given: {} (--help for help)"},
    {ToolMessage::kDecompileInputs,
     "decompile vuole la cartella di un pacchetto, oppure il file delle "
     "celle, quello del treno e, se c'è, quello del tracciato",
     "decompile takes a package's folder, or its cell file, its train file "
     "and, where there is one, its plan file"},
    {ToolMessage::kRoundTripFails,
     "i testi non ridanno il pacchetto: file {}, {}: atteso {}, ottenuto {}",
     "the texts do not give the package back: {} file, {}: expected {}, "
     "found {}"},
    {ToolMessage::kFixWrite, "Scrivi \"{}\"", "Write \"{}\""},
    {ToolMessage::kFixQuote, "Metti il testo tra virgolette",
     "Put the text in double quotes"},
    {ToolMessage::kFixComma, "Aggiungi la virgola dopo \"{}\"",
     "Add the comma after \"{}\""},
    {ToolMessage::kReadingStopped,
     "- il pacchetto viene da testi con un errore: la lettura del percorso "
     "si fermava qui, e la riga che segue la ferma allo stesso punto",
     "- the package comes from texts with an error: the route's reading "
     "stopped here, and the line below stops it at the same place"},
    {ToolMessage::kMountainMarksFirst,
     "- questi tratti pongono i segni di passaggio; i tratti che seguono "
     "ridanno il tipo di ogni cella",
     "- these stretches lay the pass-through marks; the stretches below "
     "give each cell its kind again"},
    {ToolMessage::kMountainSpacer,
     "- un tratto che non copre celle: il tratto che segue tiene il suo tipo",
     "- a stretch that covers no cell: the stretch below keeps its kind"},
    {ToolMessage::kDoubtfulLine, "- dubbio: {} atteso {} ottenuto {}",
     "- doubtful: {} expected {} found {}"},
    {ToolMessage::kWatchRun, "== {}: controllo dei testi",
     "== {}: checking the texts"},
    {ToolMessage::kWatchWaiting,
     "== in attesa di un salvataggio (Ctrl-C per finire)",
     "== waiting for a save (Ctrl-C to end)"},
    {ToolMessage::kWatchTextGone,
     "{}: il testo non c'è più (cancellato, rinominato o spostato con la sua "
     "cartella)",
     "{}: the text is gone (deleted, renamed, or moved with its folder)"},
    {ToolMessage::kWatchWaitingReturn,
     "== in attesa che i testi tornino (Ctrl-C per finire)",
     "== waiting for the texts to come back (Ctrl-C to end)"},
    {ToolMessage::kReportWritten, "rapporto scritto in {}",
     "report written to {}"},
    {ToolMessage::kSeveralPackages,
     "{} contiene più pacchetti: di' quale con --route-name e --train-number",
     "{} holds several packages: say which with --route-name and "
     "--train-number"},
    {ToolMessage::kTextsWritten, "testi scritti: {} {}",
     "texts written: {} {}"},
    {ToolMessage::kWouldReplace,
     "{} esiste già: scegli un altro nome o un'altra cartella (-o)",
     "{} exists already: choose another name or folder (-o)"},
    {ToolMessage::kWriterHelp,
     "uso: scenario-writer [--help] [--version]\n"
     "Scrive nella propria cartella il pacchetto dello scenario "
     "Valdorsio-Ronsale, treno 37264: tre documenti per il macchinista e i "
     "tre file binari del simulatore. Ogni altro argomento e' ignorato.\n"
     "Stato d'uscita: 0 completato, 1 valore riservato gia' occupato, 2 "
     "errore di file o di memoria.\n",
     "usage: scenario-writer [--help] [--version]\n"
     "Writes into its own folder the package of the scenario "
     "Valdorsio-Ronsale, train 37264: three documents for the driver and "
     "the simulator's three binary files. Any other argument is ignored.\n"
     "Exit status: 0 completed, 1 a reserved value already taken, 2 a file "
     "or memory failure.\n"},
    {ToolMessage::kCompiledSummary, "compilato: {}, {}, {}",
     "compiled: {}, {}, {}"},
    {ToolMessage::kCheckedSummary, "controllato: {}, {}, {}",
     "checked: {}, {}, {}"},
    {ToolMessage::kFilesWritten, "; file scritti:", "; files written:"},
    {ToolMessage::kFilesRemoved,
     "; rimosso, perché non è la pianta di questa "
     "linea:",
     "; removed, as it is not this route's plan:"},
    {ToolMessage::kNameNotWritable,
     "il nome \"{}\" non si può scrivere in un testo: tra virgolette non ne "
     "può contenere, e senza non può contenere virgole, né cominciare con "
     "virgolette, né avere spazi agli estremi; nessun file scritto",
     "the name \"{}\" cannot be written in a text: between quotes it cannot "
     "hold one, and bare it cannot hold a comma, start with a quote or have "
     "blanks at its ends; no file written"},
    {ToolMessage::kLinesNotShown,
     "… {} righe non mostrate: il testo supera 1 MiB, se ne mostrano solo le "
     "righe segnalate",
     "… {} lines not shown: the text passes 1 MiB, only its marked lines are "
     "shown"},
    {ToolMessage::kOutputIsInput,
     "{} è anche un file letto ({}): lo strumento non scrive mai sui testi "
     "dell'autore; nessun file scritto",
     "{} is also a file read ({}): the tool never writes over the author's "
     "texts; no file written"},
    {ToolMessage::kNoFileWritten, "; nessun file scritto", "; no file written"},
    {ToolMessage::kNoFileWithoutCells,
     "; nessun file scritto: la compilazione non ha celle",
     "; no file written: the compile has no cells"},
    {ToolMessage::kNoFileReservedValue,
     "; nessun file scritto: valore riservato già occupato",
     "; no file written: a reserved value is taken"},
    {ToolMessage::kNoFileOnError,
     "; nessun file scritto: i testi hanno errori e i file di prima restano",
     "; no file written: the texts have errors and the files before stay"},
    {ToolMessage::kNoFileOnWarning,
     "; nessun file scritto: con --Werror gli avvisi contano come errori e i "
     "file di prima restano",
     "; no file written: under --Werror the warnings count as errors and the "
     "files before stay"},
    {ToolMessage::kWriteOnErrorHint,
     " (--write-on-error li scrive come il simulatore)",
     " (--write-on-error writes them as the simulator does)"},
    {ToolMessage::kAtProgressive, " (progressiva {})", " (progressive {})"},
    {ToolMessage::kFoundReadingOn,
     " [trovato proseguendo la lettura dopo il primo errore]",
     " [found by reading on after the first error]"},
    {ToolMessage::kFoundWithPlan,
     " [riga di curva: i file senza tracciato non ne risentono, una "
     "compilazione con il tracciato sì]",
     " [curve line: the files without a plan do not reflect it, a compile "
     "with the plan would]"},
    {ToolMessage::kFurtherErrors, "altri errori non mostrati: {}",
     "further errors not shown: {}"},
    {ToolMessage::kNotShown, "non mostrati: {} e {}", "not shown: {} and {}"},
    {ToolMessage::kMissingArgument, "manca {}", "{} is required"},
    {ToolMessage::kValueNotAllowed, "{}: {} non è tra {}",
     "{}: {} is not one of {}"},
    {ToolMessage::kUnexpectedArguments, "argomenti in più: {}",
     "unexpected arguments: {}"},
    {ToolMessage::kBadCommandLine, "riga di comando non valida: {}",
     "invalid command line: {}"},
    {ToolMessage::kSeeHelp, "aiuto: {} --help", "help: {} --help"},
    {ToolMessage::kStockFault, "errore: {}", "error: {}"},
    {ToolMessage::kStockSyntax, "non è YAML valido: {}", "not valid YAML: {}"},
    {ToolMessage::kStockSchema,
     "non è una descrizione di materiale rotabile dello schema railtoolkit "
     "2022.05: servono schema \"https://railtoolkit.org/schema/"
     "rolling-stock.json\" e schema_version \"2022.05\"",
     "not a rolling-stock description of the railtoolkit schema 2022.05: it "
     "needs schema \"https://railtoolkit.org/schema/rolling-stock.json\" and "
     "schema_version \"2022.05\""},
    {ToolMessage::kStockMissing, "manca {}", "{} is missing"},
    {ToolMessage::kStockAtMost,
     "{} deve essere al più {}: nessun veicolo ferroviario va oltre",
     "{} must be at most {}: no railway vehicle goes beyond"},
    {ToolMessage::kStockAtLeast,
     "{} deve essere almeno {}: un treno più lento non fa orario",
     "{} must be at least {}: no timetable is kept by a slower train"},
    {ToolMessage::kStockTooManyPoints, "tractive_effort ha più di {} punti",
     "tractive_effort has more than {} points"},
    {ToolMessage::kStockTooLong, "il treno \"{}\" è lungo {} m: al più {} m",
     "the train \"{}\" is {} m long: at most {} m"},
    {ToolMessage::kStockPositive, "{} deve essere un numero maggiore di 0",
     "{} must be a number greater than 0"},
    {ToolMessage::kStockNotNegative, "{} deve essere un numero non negativo",
     "{} must be a number, 0 or more"},
    {ToolMessage::kStockRotation, "{} deve essere un numero non minore di 1",
     "{} must be a number, 1 or more"},
    {ToolMessage::kStockNotText, "{} deve essere un testo",
     "{} must be a text"},
    {ToolMessage::kStockNotList, "{} deve essere una lista",
     "{} must be a list"},
    {ToolMessage::kStockEffortPoint,
     "ogni punto di tractive_effort è [velocità in km/h, forza in N], non "
     "negativi, le velocità crescenti",
     "each point of tractive_effort is [speed in km/h, effort in N], neither "
     "negative, the speeds rising"},
    {ToolMessage::kStockVehicleType,
     "vehicle_type \"{}\": i tipi sono traction unit, multiple unit, "
     "passenger e freight",
     "vehicle_type \"{}\": the types are traction unit, multiple unit, "
     "passenger and freight"},
    {ToolMessage::kStockUnknownVehicle,
     "la formazione nomina \"{}\", che non è tra i vehicles del file",
     "the formation names \"{}\", which is not among the file's vehicles"},
    {ToolMessage::kStockNoDriving,
     "il treno \"{}\" non ha un veicolo di trazione (traction unit o "
     "multiple unit)",
     "the train \"{}\" has no vehicle that drives (traction unit or "
     "multiple unit)"},
    {ToolMessage::kStockNoEffort,
     "il veicolo \"{}\" traina ma non ha tractive_effort",
     "the vehicle \"{}\" drives but has no tractive_effort"},
    {ToolMessage::kStockNoTrains, "il file non descrive alcun treno (trains)",
     "the file describes no train (trains)"},
    {ToolMessage::kStockNoSuchTrain,
     "nessun treno con id \"{}\": i treni del file sono {}",
     "no train with id \"{}\": the file's trains are {}"},
    {ToolMessage::kRunColumns, "da|a|distanza (m)|in orario|minimo|margine",
     "from|to|distance (m)|scheduled|least|margin"},
    {ToolMessage::kRunStalls, "si ferma in salita a {} m",
     "stalls on a rise at {} m"},
    {ToolMessage::kRunBarred, "fermato da una velocità 0 a {} m",
     "stopped by a speed of 0 at {} m"},
    {ToolMessage::kRunTotal, "totale", "total"},
    {ToolMessage::kRunStock, "treno: {}, {}", "train: {}, {}"},
    {ToolMessage::kRunNoStretch,
     "l'orario non ha tratte: servono due stazioni con orari crescenti",
     "the timetable has no stretch: it needs two stations whose times rise"},
    {ToolMessage::kRunMassPoint, "come un punto", "as a point"},
    {ToolMessage::kRunMassStrip, "lungo {} m", "{} m long"},
    {ToolMessage::kRunBadStart,
     "--start: {} non è un'ora del giorno (H:MM o H:MM:SS)",
     "--start: {} is no time of day (H:MM or H:MM:SS)"},
    {ToolMessage::kRunNoTimes,
     "nessun orario scritto: il treno non percorre ogni tratta in meno di un "
     "milione di ore, o una riga di stazione non ha i suoi tre campi d'orario",
     "no times written: the train does not run every stretch in less than a "
     "million hours, or a station line lacks its three time fields"},
    {ToolMessage::kRunTimesWritten, "orari scritti in {}",
     "times written to {}"},
    {ToolMessage::kHoverLeastTime,
     "tempo minimo da {}: {} con il treno {} ({} con il {}% di margine)",
     "least time from {}: {} with the train {} ({} with a {}% allowance)"},
    {ToolMessage::kFixTime, "Scrivi l'orario {}: il tempo minimo e il {}%",
     "Write the time {}: the least time and {}%"},
    {ToolMessage::kImportWhatStation, "stazione {}", "station {}"},
    {ToolMessage::kImportWhatSignal, "segnale {}", "signal {}"},
    {ToolMessage::kImportWhatCrossing, "passaggio a livello {}",
     "level crossing {}"},
    {ToolMessage::kImportWhatPost, "cippo {}", "kilometre post {}"},
    {ToolMessage::kImportWhatTunnel, "galleria {}", "tunnel {}"},
    {ToolMessage::kImportWhatBoard, "cartello di {} km/h", "board of {} km/h"},
    {ToolMessage::kImportWhatSpeeds, "velocità", "speeds"},
    {ToolMessage::kImportWhatGradients, "pendenze", "gradients"},
    {ToolMessage::kImportWhatTimes, "orari", "times"},
    {ToolMessage::kImportWhatGap, "binario (via {})", "track (way {})"},
    {ToolMessage::kImportTransliterated, "scritto {} ({})", "written {} ({})"},
    {ToolMessage::kImportOutside,
     "fuori dal percorso, prima della prima fermata o dopo l'ultima",
     "outside the route, before the first stop or past the last"},
    {ToolMessage::kImportTooClose, "a meno di 350 m dalla zona di {}",
     "less than 350 m from the zone of {}"},
    {ToolMessage::kImportBankFull,
     "i record di stazioni e cartelli sono esauriti",
     "the records of stations and signboards are used up"},
    {ToolMessage::kImportNoKilometre,
     "nessun chilometro leggibile in railway:position",
     "no kilometre to read in railway:position"},
    {ToolMessage::kImportNotMainSignal,
     "non è un segnale principale, combinato o di avviso",
     "not a main, combined or distant signal"},
    {ToolMessage::kImportNearStart,
     "troppo vicino all'inizio per i suoi avvisi",
     "too near the route's start for its approach markers"},
    {ToolMessage::kImportNoCell, "nessuna cella libera entro 100 m",
     "no free cell within 100 m"},
    {ToolMessage::kImportNoSignalCell,
     "nessuna cella libera entro 100 m, per sé e per i suoi avvisi",
     "no free cell within 100 m, for it and its approach markers"},
    {ToolMessage::kImportNoSpeed, "nessun maxspeed sulla linea: {} km/h",
     "no maxspeed on the line: {} km/h"},
    {ToolMessage::kImportLevel, "nessuna quota (--elevation): linea in piano",
     "no heights (--elevation): a level line"},
    {ToolMessage::kImportLevelComment,
     "- nessuna quota: linea in piano; --elevation dà le pendenze",
     "- no heights: a level line; --elevation gives the gradients"},
    {ToolMessage::kImportMountainsFull, "oltre 80 tratti di montagna",
     "more than 80 mountain stretches"},
    {ToolMessage::kImportBridgesComment, "- ponti: {}", "- bridges: {}"},
    {ToolMessage::kImportGapMissing,
     "via mancante nel file: {} m in linea retta",
     "a way missing from the file: {} m bridged straight"},
    {ToolMessage::kImportGapApart,
     "vie che non si collegano: {} m in linea retta",
     "ways that do not join: {} m bridged straight"},
    {ToolMessage::kImportAttribution,
     "- dati © OpenStreetMap contributors; licenza ODbL 1.0 "
     "(opendatacommons.org/licenses/odbl)",
     "- data © OpenStreetMap contributors; licence ODbL 1.0 "
     "(opendatacommons.org/licenses/odbl)"},
    {ToolMessage::kImportSource, "- da {}: {}", "- from {}: {}"},
    {ToolMessage::kImportTimesComment,
     "- orari dal calcolo di marcia: margine {}%; sosta {} s",
     "- times from the running-time calculation: allowance {}%; dwell {} s"},
    {ToolMessage::kImportUntimed,
     "il treno non percorre ogni tratta: orari a zero",
     "the train does not run every stretch: times left at zero"},
    {ToolMessage::kImportFewStations, "il percorso ha meno di due stazioni",
     "the path holds fewer than two stations"},
    {ToolMessage::kImportWhatStops, "fermate", "stops"},
    {ToolMessage::kImportEveryStop,
     "meno di due fermate lungo il percorso: il treno ferma in ogni stazione",
     "fewer than two stops along the path: the train stops at every station"},
    {ToolMessage::kImportTooFar,
     "oltre il milione di metri che un percorso può avere",
     "past the million metres a route can have"},
    {ToolMessage::kImportOnePlace,
     "le stazioni nominate non danno due stazioni lungo la linea: stanno in "
     "un solo punto, o a più di 300 m dal binario",
     "the stations named give no two stations along the line: they stand at "
     "one place, or more than 300 m from its track"},
    {ToolMessage::kImportTooLong,
     "le prime due stazioni distano più del milione di metri che un percorso "
     "può avere",
     "the first two stations lie farther apart than the million metres a "
     "route can have"},
    {ToolMessage::kImportNoHeight, "nessuna quota da {}: in piano da qui",
     "no height from {}: level from here"},
    {ToolMessage::kImportNeedsOrigin, "servono --relation oppure --from e --to",
     "give --relation, or --from and --to"},
    {ToolMessage::kImportNeedsNames,
     "servono NOME e TRENO, i nomi dei testi da scrivere",
     "give NAME and TRAIN, the names of the texts to write"},
    {ToolMessage::kImportUnreadable,
     "{}: non si legge come dati OpenStreetMap: {}",
     "{}: cannot be read as OpenStreetMap data: {}"},
    {ToolMessage::kImportUnsupported,
     "{}: si leggono .osm.pbf, .osm e .osm.gz; convertirlo con: osmium cat {} "
     "-o dati.osm.pbf",
     "{}: .osm.pbf, .osm and .osm.gz are read; convert it with: osmium cat {} "
     "-o data.osm.pbf"},
    {ToolMessage::kImportNearPole,
     "la linea arriva alla latitudine {}°: si importano solo linee tra 85° "
     "sud e 85° nord, dove le direzioni hanno senso",
     "the line reaches latitude {}°: only lines between 85° south and 85° "
     "north are imported, where headings keep their meaning"},
    {ToolMessage::kImportWayNodes,
     "{}: la way {} ha più di {} nodi: nessun file onesto ne ha tanti, "
     "non si legge",
     "{}: way {} has more than {} nodes: no honest file has so many, and "
     "it is not read"},
    {ToolMessage::kImportMembers,
     "{}: la relazione {} ha più di {} membri: nessun file onesto ne ha "
     "tanti, non si legge",
     "{}: relation {} has more than {} members: no honest file has so many, "
     "and it is not read"},
    {ToolMessage::kImportLongElement,
     "{}: un elemento XML supera {} byte: nessun file onesto ne ha di così "
     "lunghi, non si legge",
     "{}: an XML element is longer than {} bytes: no honest file has one so "
     "long, and it is not read"},
    {ToolMessage::kServerTextTooLarge,
     "il testo supera {} MiB, più di qualsiasi linea: non si controlla",
     "the text is larger than {} MiB, more than any route's: it is not "
     "checked"},
    {ToolMessage::kImportBlockParts,
     "{}: un blocco del file ha più di {} nodi, tag, riferimenti e membri: "
     "nessun file onesto ne ha tanti, non si legge",
     "{}: a block of the file holds more than {} nodes, tags, node "
     "references and members: no honest file has so many, and it is not "
     "read"},
    {ToolMessage::kImportNoRelation, "nessuna relazione di treno {} nel file",
     "no train relation {} in the file"},
    {ToolMessage::kImportNoStation,
     "nessuna stazione di nome {} sui binari del file",
     "no station named {} on the file's tracks"},
    {ToolMessage::kImportNoPath, "nessun percorso sui binari da {} a {}",
     "no path along the tracks from {} to {}"},
    {ToolMessage::kImportProgress, "lettura: passo {} di 3, {}%",
     "reading: pass {} of 3, {}%"},
    {ToolMessage::kImportRelations, "relazioni:", "relations:"},
    {ToolMessage::kImportStations, "stazioni:", "stations:"},
    {ToolMessage::kImportRelationRef, "ref {}", "ref {}"},
    {ToolMessage::kImportRelationFrom, "da {}", "from {}"},
    {ToolMessage::kImportRelationTo, "a {}", "to {}"},
    {ToolMessage::kImportOriginRelation, "relazione {} {}", "relation {} {}"},
    {ToolMessage::kImportOriginStations, "stazioni {}", "stations {}"},
    {ToolMessage::kImportSummary,
     "{} m: {} stazioni, {} curve, {} pendenze, {} segnali, {} cartelli di "
     "velocità, {} passaggi a livello, {} montagne, {} riferimenti "
     "chilometrici",
     "{} m: {} stations, {} curves, {} gradients, {} signals, {} speed boards, "
     "{} level crossings, {} mountain stretches, {} kilometric references"},
    {ToolMessage::kImportStationRow, "{} m  {}  ({})", "{} m  {}  ({})"},
    {ToolMessage::kImportStops, "fermata", "stop"},
    {ToolMessage::kImportPasses, "transito", "passed"},
    {ToolMessage::kImportDropped, "tralasciato:", "left out:"},
    {ToolMessage::kImportGuessed, "supposto:", "guessed:"},
    {ToolMessage::kImportNoteRow, "{} a {} m: {}", "{} at {} m: {}"},
};

constexpr struct {
  int number;
  const char* italian;
  const char* english;
} kErrnoTexts[] = {
    {EPERM, "Operazione non permessa", "Operation not permitted"},
    {ENOENT, "File o cartella inesistente", "No such file or directory"},
    {EIO, "Errore di ingresso/uscita", "Input/output error"},
    {EACCES, "Permesso negato", "Permission denied"},
    {EBUSY, "Dispositivo o risorsa occupata", "Device or resource busy"},
    {EEXIST, "Il file esiste", "File exists"},
    {ENOTDIR, "Non è una cartella", "Not a directory"},
    {EISDIR, "È una cartella", "Is a directory"},
    {EMFILE, "Troppi file aperti", "Too many open files"},
    {EFBIG, "File troppo grande", "File too large"},
    {ENOSPC, "Spazio esaurito sul dispositivo", "No space left on device"},
    {EROFS, "File system in sola lettura", "Read-only file system"},
    {ENAMETOOLONG, "Nome del file troppo lungo", "File name too long"},
// Windows' C library knows no disk quota: its file system reports none.
#ifdef EDQUOT
    {EDQUOT, "Quota del disco superata", "Disk quota exceeded"},
#endif
    {EPIPE, "Condotto interrotto", "Broken pipe"},
};

}  // namespace

std::string ToolText(ToolMessage message, Language language,
                     std::initializer_list<std::string> values) {
  for (const auto& m : kToolMessages) {
    if (m.id != message) continue;
    return Fill(language == Language::kItalian ? m.italian : m.english, values);
  }
  return "";
}

std::string ErrnoText(int number, Language language) {
  for (const auto& e : kErrnoTexts) {
    if (e.number == number) {
      return language == Language::kItalian ? e.italian : e.english;
    }
  }
  return std::strerror(number);
}

// Rows indexed by their word: each stands at its word's place.
template <typename Row, size_t kSize>
constexpr bool InOrder(const Row (&rows)[kSize]) {
  for (size_t i = 0; i < kSize; ++i) {
    if (static_cast<size_t>(rows[i].word) != i) return false;
  }
  return true;
}

const char* WordFor(DumpWord word, Language language) {
  static constexpr struct {
    DumpWord word;
    const char* italian;
    const char* english;
  } kRows[] = {
      {DumpWord::kCellsHeader,
       " cella  progr. m  vel km/h  pend ‰  aderenza  preavviso  montagna  "
       "oggetto\n",
       "  cell   prog. m      km/h  grad ‰  adhesion   approach  mountain  "
       "object\n"},
      {DumpWord::kRecordsHeader, "record  contenuto\n", "record  contents\n"},
      {DumpWord::kPlanHeader, " metro  x m  y m\n", " metre  x m  y m\n"},
      {DumpWord::kSecondSpeed, ", seconda velocità %d", ", second speed %d"},
      {DumpWord::kCellOne, "formato %d, codice og %d", "format %d, og code %d"},
      {DumpWord::kValues, "valori %d %d %d %d", "values %d %d %d %d"},
      {DumpWord::kSignal,
       "segnale: s1/d1 %d/%d, s2/d2 %d/%d, s3/d3 %d/%d, rapp·10+sx·3+dx %d, "
       "tempo %d",
       "signal: s1/d1 %d/%d, s2/d2 %d/%d, s3/d3 %d/%d, rapp·10+sx·3+dx %d, "
       "time %d"},
      {DumpWord::kSlowDownEnd, "fine rallentamento: %d km/h",
       "slow-down end: %d km/h"},
      {DumpWord::kSlowDownStart, "inizio rallentamento: %d km/h",
       "slow-down start: %d km/h"},
      {DumpWord::kFTt, ", f_tt %d", ", f_tt %d"},
      {DumpWord::kWarningBoard, "avviso rallentamento: %d km/h",
       "slow-down warning: %d km/h"},
      {DumpWord::kSlowDownMarker, "preavviso rallentamento n. %d",
       "slow-down approach marker no. %d"},
      {DumpWord::kSpeedBoard, "indicatore velocità: ", "speed board: "},
      {DumpWord::kStripes, " km/h, strisce %d|%d", " km/h, stripes %d|%d"},
      {DumpWord::kStopPoint, "fermata della stazione n. %d",
       "stop of station no. %d"},
      {DumpWord::kMountainMark, "montagna (passaggio)",
       "mountain (pass-through)"},
      {DumpWord::kSpeedPoint, "abbattimento: %d km/h", "abbattimento: %d km/h"},
      {DumpWord::kPlainPoint, "abbattimento senza velocità",
       "abbattimento without a speed"},
      {DumpWord::kSignboard, "cartello: testo nel record %d",
       "signboard: text in record %d"},
      {DumpWord::kOtherKind, "tipo %d: valori %d %d %d %d",
       "kind %d: values %d %d %d %d"},
      {DumpWord::kRoleTrain, "treno", "train"},
      {DumpWord::kRoleRoute, "linea", "route"},
      {DumpWord::kRoleGeneral, "generale", "general"},
      {DumpWord::kRoleReference, "riferimento chilometrico",
       "kilometric reference"},
      {DumpWord::kRoleEmpty, "vuoto", "empty"},
      {DumpWord::kRoleSignboard, "cartello", "signboard"},
      {DumpWord::kRoleStation, "stazione", "station"},
      {DumpWord::kReference,
       "riferimento chilometrico \"%s\": da %d m, km %d, flag %d",
       "kilometric reference \"%s\": from %d m, km %d, flag %d"},
      {DumpWord::kTrainValues,
       "massa frenata %d %%, lunghezza percorso %d m, vetture %d",
       "braked mass %d %%, route length %d m, coaches %d"},
      {DumpWord::kRouteValues,
       ", sfondi uno %d, due %d, tre %d, formato %d, codice st %d",
       ", backgrounds uno %d, due %d, tre %d, format %d, st code %d"},
      {DumpWord::kGeneralValues,
       ", ripetizione segnali %d..%d (%d codici), sabbia %d, orologio %s",
       ", cab signals %d..%d (%d codes), sand %d, clock %s"},
      {DumpWord::kStation,
       ": tipo %d, progressiva %d, zona %d..%d, orario %s, byte1..5 %d %d %d "
       "%d %d, intero1..5 %d %d %d %d %d",
       ": type %d, progressive %d, zone %d..%d, time %s, byte1..5 %d %d %d %d "
       "%d, intero1..5 %d %d %d %d %d"},
      {DumpWord::kEmptyValue, "vuoto", "empty"},
      {DumpWord::kIntegerValue, "%d (intero)", "%d (integer)"},
  };
  static_assert(InOrder(kRows), "the rows follow the enum");
  const auto& row = kRows[static_cast<size_t>(word)];
  return language == Language::kItalian ? row.italian : row.english;
}

const char* WordFor(PlotWord word, Language language) {
  static constexpr struct {
    PlotWord word;
    const char* italian;
    const char* english;
  } kRows[] = {
      {PlotWord::kPlan, "Tracciato, nord in alto", "Track plan, north up"},
      {PlotWord::kNoPlan, "nessun tracciato", "no track plan"},
      {PlotWord::kOutOfScale, "tracciato fuori scala",
       "track plan beyond any scale"},
      {PlotWord::kGradient, "Pendenza (‰)", "Gradient (‰)"},
      {PlotWord::kLineSpeed, "Velocità di linea (km/h)", "Line speed (km/h)"},
      {PlotWord::kAdhesion, "Aderenza", "Adhesion"},
      {PlotWord::kProgressive, "progressiva (km)", "progressive (km)"},
      {PlotWord::kLaneSignals, "segnali", "signals"},
      {PlotWord::kLaneSlowDowns, "rallentamenti", "slow-downs"},
      {PlotWord::kLaneSpeedBoards, "indicatori velocità", "speed boards"},
      {PlotWord::kLaneSignboards, "cartelli", "signboards"},
      {PlotWord::kTrain, "treno", "train"},
      {PlotWord::kHeight, "Altezza sul punto di partenza (m)",
       "Height above the start (m)"},
      {PlotWord::kSpeedMet, "velocità incontrata", "speed met"},
      {PlotWord::kTrack, "curve e montagne", "curves and mountains"},
      {PlotWord::kCurveRight, "curva a destra, classe %d",
       "curve to the right, class %d"},
      {PlotWord::kCurveLeft, "curva a sinistra, classe %d",
       "curve to the left, class %d"},
      {PlotWord::kMountain, "montagna, tipo %d", "mountain, kind %d"},
      {PlotWord::kRouteEnd, "fine del percorso", "end of the route"},
      {PlotWord::kExtension, "prolungamento oltre la fine",
       "extension past the end"},
      {PlotWord::kStation, "stazione %d %s: tipo %s, zona %d..%d m, orario %s",
       "station %d %s: type %s, zone %d..%d m, time %s"},
      {PlotWord::kSlowDown, "rallentamento a %d km/h", "slow-down at %d km/h"},
      {PlotWord::kReportTitle, "rapporto", "report"},
      {PlotWord::kStations, "Stazioni", "Stations"},
      {PlotWord::kSignals, "Segnali", "Signals"},
      {PlotWord::kSlowDowns, "Rallentamenti", "Slow-downs"},
      {PlotWord::kSpeedBoards, "Indicatori di velocità", "Speed boards"},
      {PlotWord::kSignboards, "Cartelli", "Signboards"},
      {PlotWord::kDiagnostics, "Diagnostica", "Diagnostics"},
      {PlotWord::kNoDiagnostics, "nessuna diagnostica", "no diagnostics"},
      {PlotWord::kSources, "Testi sorgente", "Source texts"},
      {PlotWord::kColumns, "n.|progressiva (m)|tipo|zona (m)|orario|nome",
       "no.|progressive (m)|type|zone (m)|time|name"},
      {PlotWord::kCursor,
       "cella|progressiva|pendenza|altezza|velocità di linea|velocità "
       "incontrata|aderenza",
       "cell|progressive|gradient|height|line speed|speed met|adhesion"},
      {PlotWord::kHint,
       "rotella: ingrandisci; trascina: sposta; doppio clic: tutto",
       "wheel: zoom; drag: pan; double click: all"},
      {PlotWord::kObjectColumns, "cella|progressiva (m)|valori",
       "cell|progressive (m)|values"},
      {PlotWord::kSlowDownColumns, "inizio (m)|fine (m)|valori",
       "start (m)|end (m)|values"},
      {PlotWord::kStops, "fermata", "stop"},
      {PlotWord::kPasses, "transito", "passing"},
      {PlotWord::kReferences, "Riferimenti chilometrici",
       "Kilometric references"},
      {PlotWord::kReferenceColumns,
       "record|letto dalla riga|inizio (m)|km (m)|flag",
       "record|read from the line|start (m)|km (m)|flag"},
      {PlotWord::kReferenceOrder,
       "La compilazione mette i riferimenti in ordine: nel record 81 quello "
       "che inizia più avanti, poi gli altri due per inizio decrescente; se "
       "gli inizi sommano a 0 (tutti a 0), va nel record 81 quello con un km "
       "positivo (uno vince su due, due su tre) e quello che vi stava prende "
       "il suo posto. Se due condividono l'inizio maggiore, o se nessuno ha "
       "un km positivo quando gli inizi sommano a 0, i tre record restano "
       "vuoti. Un flag 1 aggiunge 100 m al km.",
       "The compile puts the references in order: record 81 gets the one "
       "that starts furthest along, the other two follow by falling start; "
       "when the starts add up to 0 (all at 0), record 81 gets the one with a "
       "positive km (uno wins over due, due over tre) and the one it held "
       "takes its place. When two share the greatest start, or none has a "
       "positive km when the starts add up to 0, the three records are left "
       "empty. A flag of 1 adds 100 m to the km."},
      {PlotWord::kFlagAdds, "%d (%d + 100 per il flag)",
       "%d (%d + 100 for the flag)"},
      {PlotWord::kSignalObject, "segnale", "signal"},
      {PlotWord::kSpeedBoardObject, "indicatore di velocità massima",
       "speed board"},
      {PlotWord::kSignboardObject, "cartello", "signboard"},
      {PlotWord::kWarningBoardObject, "rallentamento, cartello di avviso",
       "slow-down, warning board"},
      {PlotWord::kSlowDownStartObject, "rallentamento, inizio",
       "slow-down, start"},
      {PlotWord::kSlowDownEndObject, "rallentamento, fine", "slow-down, end"},
      {PlotWord::kApproachMarkerObject,
       "rallentamento, pannello distanziometrico n. %d",
       "slow-down, approach marker no. %d"},
      {PlotWord::kStopPointObject, "punto di fermata della stazione n. %d",
       "stop point of station no. %d"},
      {PlotWord::kPointObject, "abbattimento", "abbattimento point"},
      {PlotWord::kWithoutSpeed, "senza velocità", "without a speed"},
      {PlotWord::kTimetable, "Orario grafico", "Graph timetable"},
      {PlotWord::kScheduled, "orario", "timetable"},
      {PlotWord::kLeast, "tempo minimo alle velocità ammesse",
       "least time at the speeds allowed"},
      {PlotWord::kNotKept, "non rispettabile", "cannot be kept"},
      {PlotWord::kRunLeast, "tempo minimo del treno %s",
       "least time of the train %s"},
      {PlotWord::kSpeedChart, "Velocità lungo la linea",
       "Speed along the line"},
      {PlotWord::kSpeedAllowed, "velocità ammessa", "speed allowed"},
      {PlotWord::kRunSpeed, "corsa più veloce del treno %s",
       "fastest run of the train %s"},
  };
  static_assert(InOrder(kRows), "the rows follow the enum");
  const auto& row = kRows[static_cast<size_t>(word)];
  return language == Language::kItalian ? row.italian : row.english;
}

std::vector<CodeSummary> CodeSummaries(Language language) {
  std::vector<CodeSummary> summaries;
  for (const Message& m : kMessages) {
    std::string meaning = Pick(m, language);
    // A message that is all particulars says it in general words.
    if (m.code == kOutOfRange) {
      meaning = language == Language::kItalian
                    ? "valore fuori dall'intervallo del suo campo, tenuto"
                    : "a value outside its field's range, kept";
    }
    // A particular that stands alone reads "..."; one that only adds to a
    // word ("50{}": ", at 1025") is left out.
    for (size_t at; (at = meaning.find("{}")) != std::string::npos;) {
      const bool adds =
          at > 0 && std::isalnum(static_cast<unsigned char>(meaning[at - 1]));
      meaning.replace(at, 2, adds ? "" : "...");
    }
    // Warnings are numbered from 201, notes from 301.
    const auto severity =
        m.code >= 300 && m.code < 400   ? Diagnostic::Severity::kNote
        : m.code >= 200 && m.code < 300 ? Diagnostic::Severity::kWarning
                                        : Diagnostic::Severity::kError;
    summaries.push_back({m.code, severity, meaning});
  }
  std::sort(summaries.begin(), summaries.end(),
            [](const CodeSummary& a, const CodeSummary& b) {
              return a.code < b.code;
            });
  return summaries;
}

std::string SeverityCount(size_t count, Diagnostic::Severity severity,
                          Language language) {
  const bool it = language == Language::kItalian;
  const bool one = count == 1;
  const char* word = "";
  switch (severity) {
    case Diagnostic::Severity::kError:
      word = one ? (it ? "errore" : "error") : (it ? "errori" : "errors");
      break;
    case Diagnostic::Severity::kWarning:
      word = one ? (it ? "avviso" : "warning") : (it ? "avvisi" : "warnings");
      break;
    case Diagnostic::Severity::kNote:
      word = one ? (it ? "nota" : "note") : (it ? "note" : "notes");
      break;
  }
  return std::to_string(count) + " " + word;
}

std::string SeverityWord(Diagnostic::Severity severity, Language language) {
  const bool it = language == Language::kItalian;
  switch (severity) {
    case Diagnostic::Severity::kError:
      return it ? "errore" : "error";
    case Diagnostic::Severity::kWarning:
      return it ? "avviso" : "warning";
    case Diagnostic::Severity::kNote:
      return it ? "nota" : "note";
  }
  return "";
}

}  // namespace scenario
