// The German voices made from espeak-ng (Greta from de+f3, Lukas from de):
// their phonemes are the German prosody's pause ":" and the 71 codes of
// its phoneme inventory, in its order; every pair of them has the
// unit cut for it (the syllabic consonants through the units they share),
// but for the voiced obstruents before the pause, which the synthesiser
// devoices as German does, and which still have a unit; and every unit's
// marks and signal are sane. With the German data the build makes
// (german-data) in the voice's folder, as installed: German text spoken by
// the engine process is audible and the engine reports the phones the
// chain gives its words, in order; every pair of phones the chain gives a
// word list has a unit cut for it; and ten sentences are each closer (DTW
// over MFCCs) to espeak-ng's rendering of the same sentence than to its
// rendering of any other, by a clear margin; a question's pitch rises
// after its last accent and a statement's falls, and the phones' lengths
// follow their class (the trained trees). Office sentences with
// numbers, dates, times, amounts, titles, abbreviations and questions give
// their expected phones through the chain with the shipped data, and a
// number lengthens its sentence as its words written out do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "SpeechCompare.h"
#include "VoiceFiles.h"
#include "buildvoice/PhoneMap.h"
#include "buildvoice/PitchMarks.h"
#include "VoiceTestSteps.h"
#include "dpro/PhonemeInventory.h"

namespace fs = std::filesystem;

namespace {

// Spoken devoiced at the utterance's end.
const std::set<std::string> kDevoiced = {"b.", "d.", "g.", "v.", "z.", "jj"};

// Handed to each ChainPhones call in the German tests, for the word list, the two ordered
// sentences and the office sentences. SpeakTexts does not take it, so the order test compares this
// list's phones with what the engine process reports on its own; a change here moves the expected
// phones and leaves the speech as it was.
constexpr const char* kChain = "predoc ini abrev except gppg dmor dpar dpro";

// Windows-1252.
const std::vector<std::string> kSentences = {
    "Der Hund meines Nachbarn bellt jeden Morgen.",
    "Morgen fahren wir mit dem Zug nach Berlin.",
    "Die Rechnung betr\xE4gt zw\xF6lfhundert Euro.",
    "Heute ist das Wetter sehr sch\xF6n.",
    "Ich bezahle den Scheck am Montag.",
    "Meine Schwester arbeitet in einem Krankenhaus.",
    "Die Kinder spielen im Garten.",
    "Ich m\xF6" "chte einen Kaffee mit Milch, bitte.",
    "Der Zug f\xE4hrt um halb neun ab.",
    "Der Schl\xFCssel liegt unter der T\xFCr.",
};

// Office sentences (Windows-1252) and the phones the chain gives them with
// the shipped German data, ":" for a pause.
struct OfficeCase {
    // Windows-1252 bytes, given to the chain as they are. A hex escape in C++ takes in all the hex
    // digits after it, so a literal must be split when the next letter is one of a to f:
    // "Drau\xDF" "en" would otherwise read the e as part of the escape.
    const char* text;
    // The codes joined by single blanks and compared as one string, so spacing and the pauses at
    // both ends count. One-letter codes carry a dot ("n."), two-letter codes do not ("AU"). A
    // pause may also fall inside a sentence, as before the "Ing." of "Dipl.-Ing.".
    const char* phones;
};
// The first two rows show how to read the table: they share ": Ha n. A. h. A. t." and "h. E. f. t.
// @. :", and what the first has between them is 1234 spoken as a thousand, two hundred and
// thirty-four. Results are matched to rows by index, so a row needs both its text and its phones.
const OfficeCase kOffice[] = {
    {"Anna hat 1234 Hefte.",
     ": Ha n. A. h. A. t. ai n. t. AU z. @. n. t. t. s. v. AI h. U. n. d. R. t. f. i. AR U. n. t. d. r. AI s. I. ch h. E. f. t. @. :"},
    {"Anna hat Hefte.",
     ": Ha n. A. h. A. t. h. E. f. t. @. :"},
    {"Am 15.02.2024 um 19:30 Uhr.",
     ": HA m. f. Y. n. f. t. s. e. n. t. @. n. t. s. v. AI t. @. n. t. s. v. AI t. AU z. @. n. t. f. i. AR U. n. t. t. s. v. A. n. t. s. I. ch HU m. n. OY n. t. s. e. n. Hu AR d. r. AI s. I. ch :"},
    {"Frau Dr. Schneider kommt morgen.",
     ": f. r. AU d. O. k. t. o. AR sh n. AI d. R. k. O. m. t. m. O. AR g. @. n. :"},
    {"Das ist z. B. ein Test.",
     ": d. A. s. HI s. t. t. s. U. m. b. AI sh p. i. l. ai n. t. E. s. t. :"},
    {"Er kommt am 3. Mai.",
     ": HE AR k. O. m. t. HA m. d. r. I. t. @. n. m. AI :"},
    {"Das war im Jahr 1999.",
     ": d. A. s. v. a. AR HI m. j. a. AR n. OY n. t. s. e. n. h. U. n. d. R. t. n. OY n. U. n. t. n. OY n. t. s. I. ch :"},
    {"Die Rechnung betr\xE4" "gt 12,50 \x80" ".",
     ": d. i. r. E. ch n. U. ng b. @. t. r. ae k. t. t. s. v. OE l. f. oy r. o. HU n. t. f. Y. n. f. t. s. I. ch z. E. n. t. :"},
    {"Der Wagen f\xE4" "hrt 120 km/h.",
     ": d. E. AR v. a. g. @. n. f. ae AR t. ai n. h. U. n. d. R. t. t. s. v. A. n. t. s. I. ch k. i. l. o. m. e. t. R. p. r. o. sh t. U. n. d. @. :"},
    {"Drau\xDF" "en sind es 5 Grad C.",
     ": d. r. au s. @. n. z. I. n. t. HE s. f. Y. n. f. g. r. a. t. t. s. E. l. z. i. U. s. :"},
    {"Wir treffen uns um 9 Uhr.",
     ": v. i. AR t. r. E. f. @. n. HU n. s. HU m. n. OY n. Hu AR :"},
    {"Der Preis ist 99 Cent.",
     ": d. E. AR p. r. AI s. HI s. t. n. OY n. U. n. t. n. OY n. t. s. I. ch s. E. n. t. :"},
    {"Das B\xFC" "ro ist geschlossen.",
     ": d. A. s. b. y. r. o. HI s. t. g. @. sh l. O. s. @. n. :"},
    {"Kommen Sie am Montag?",
     ": k. O. m. @. n. z. i. HA m. m. o. n. t. a. k. :"},
    {"Wann beginnt die Sitzung?",
     ": v. A. n. b. @. g. I. n. t. d. i. z. I. t. s. U. ng :"},
    {"Bitte \xFC" "berweisen Sie 250 Euro.",
     ": b. I. t. @. Hy b. R. v. AI z. @. n. z. i. t. s. v. AI h. U. n. d. R. t. f. Y. n. f. t. s. I. ch oy r. o. :"},
    {"Es sind 3/4 der Kosten.",
     ": HE s. z. I. n. t. d. r. AI f. i. AR t. @. l. d. E. AR k. O. s. t. @. n. :"},
    {"Er wurde am 1. Januar 1970 geboren.",
     ": HE AR v. U. AR d. @. HA m. He AR s. t. @. n. j. A. n. u. a. AR n. OY n. t. s. e. n. h. U. n. d. R. t. z. i. p. t. s. I. ch g. @. b. o. r. @. n. :"},
    {"Der Vertrag l\xE4" "uft bis 31.12.2025.",
     ": d. E. AR f. E. AR t. r. a. k. l. OY f. t. b. I. s. ai n. HU n. t. d. r. AI s. I. ch s. t. @. t. s. v. OE l. f. t. @. t. s. v. AI t. AU z. @. n. t. f. Y. n. f. U. n. t. t. s. v. A. n. t. s. I. ch :"},
    {"Herr Prof. M\xFC" "ller hat angerufen.",
     ": h. E. AR p. r. o. f. E. s. o. AR m. Y. l. R. h. A. t. Ha n. g. @. r. u. f. @. n. :"},
    {"Wir haben 1.000.000 Kunden.",
     ": v. i. AR h. a. b. @. n. ai n. @. m. I. l. j. o. n. k. U. n. d. @. n. :"},
    {"Das kostet 3,5 Prozent mehr.",
     ": d. A. s. k. O. s. t. @. t. d. r. AI k. O. m. a. f. Y. n. f. p. r. o. t. s. E. n. t. m. e. AR :"},
    {"Rufen Sie mich um 14:15 Uhr an.",
     ": r. u. f. @. n. z. i. m. I. ch HU m. f. i. AR t. s. e. n. Hu AR f. Y. n. f. t. s. e. n. HA n. :"},
    {"Im Jahr 2024 w\xE4" "chst die Firma.",
     ": HI m. j. a. AR t. s. v. AI t. AU z. @. n. t. f. i. AR U. n. t. t. s. v. A. n. t. s. I. ch v. E. k. s. t. d. i. f. I. AR m. a. :"},
    {"Das Paket wiegt 2,5 kg.",
     ": d. A. s. p. A. k. e. t. v. i. k. t. t. s. v. AI k. O. m. a. f. Y. n. f. k. i. l. o. g. r. A. m. :"},
    {"Nr. 5 ist frei.",
     ": n. U. m. R. f. Y. n. f. HI s. t. f. r. AI :"},
    {"Wie viele Hefte brauchen Sie?",
     ": v. i. f. i. l. @. h. E. f. t. @. b. r. AU ch @. n. z. i. :"},
    {"Wir haben 15 % Rabatt.",
     ": v. i. AR h. a. b. @. n. f. Y. n. f. t. s. e. n. p. r. o. t. s. E. n. t. r. A. b. A. t. :"},
    {"Das ist ca. 20 Meter lang.",
     ": d. A. s. HI s. t. t. s. I. AR k. a. t. s. v. A. n. t. s. I. ch m. e. t. R. l. A. ng :"},
    {"Es ist 12:00 Uhr.",
     ": HE s. HI s. t. t. s. v. OE l. f. Hu AR :"},
    {"Der Wagen f\xE4" "hrt 120 km/h.",
     ": d. E. AR v. a. g. @. n. f. ae AR t. ai n. h. U. n. d. R. t. t. s. v. A. n. t. s. I. ch k. i. l. o. m. e. t. R. p. r. o. sh t. U. n. d. @. :"},
    {"Das Paket wiegt 2,5 kg.",
     ": d. A. s. p. A. k. e. t. v. i. k. t. t. s. v. AI k. O. m. a. f. Y. n. f. k. i. l. o. g. r. A. m. :"},
    {"Er kommt am 3. Mai.",
     ": HE AR k. O. m. t. HA m. d. r. I. t. @. n. m. AI :"},
    {"Heute ist der 24. Dezember.",
     ": h. OY t. @. HI s. t. d. E. AR f. i. AR HU n. t. t. s. v. A. n. t. s. I. ch s. t. @. d. e. t. s. E. m. b. R. :"},
    {"Die Sitzung beginnt um 8:45 Uhr.",
     ": d. i. z. I. t. s. U. ng b. @. g. I. n. t. HU m. HA X. t. Hu AR f. Y. n. f. U. n. t. f. i. AR t. s. I. ch :"},
    {"Der Zug hat 7 Minuten Versp\xE4" "tung.",
     ": d. E. AR t. s. u. k. h. A. t. z. i. b. @. n. m. i. n. u. t. @. n. f. E. AR sh p. ae t. U. ng :"},
    {"Seite 42 fehlt.",
     ": z. AI t. @. t. s. v. AI U. n. t. f. i. AR t. s. I. ch f. e. l. t. :"},
    {"Die Sitzung dauert 1:30:00.",
     ": d. i. z. I. t. s. U. ng d. AU R. t. ai n. s. sh t. U. n. d. @. n. HU n. t. d. r. AI s. I. ch m. i. n. u. t. @. n. :"},
    {"Ist Herr Schmidt im B\xFC" "ro?",
     ": HI s. t. h. E. AR sh m. I. t. HI m. b. y. r. o. :"},
    {"Die Lieferung kommt am 2. Juni.",
     ": d. i. l. i. f. @. r. U. ng k. O. m. t. HA m. t. s. v. AI t. @. n. j. u. n. i. :"},
    {"Die Frist endet am 30. September 2024.",
     ": d. i. f. r. I. s. t. HE n. d. @. t. HA m. d. r. AI s. I. ch s. t. @. n. z. E. p. t. E. m. b. R. t. s. v. AI t. AU z. @. n. t. f. i. AR U. n. t. t. s. v. A. n. t. s. I. ch :"},
    {"Er hat 0 Fehler gemacht.",
     ": HE AR h. A. t. n. U. l. f. e. l. R. g. @. m. A. X. t. :"},
    {"Die Summe betr\xE4" "gt 1.250,75 Euro.",
     ": d. i. z. U. m. @. b. @. t. r. ae k. t. ai n. t. AU z. @. n. t. t. s. v. AI h. U. n. d. R. t. f. Y. n. f. t. s. I. ch k. O. m. a. f. Y. n. f. U. n. t. z. i. p. t. s. I. ch oy r. o. :"},
    {"Das sind 2 St\xFC" "ck.",
     ": d. A. s. z. I. n. t. t. s. v. AI sh t. Y. k. :"},
    {"Ich bin 35 Jahre alt.",
     ": HI ch b. I. n. f. Y. n. f. U. n. t. d. r. AI s. I. ch j. a. r. @. HA l. t. :"},
    {"Die Tagung findet vom 5. bis 7. Oktober statt.",
     ": d. i. t. A. g. U. ng f. I. n. d. @. t. f. O. m. f. Y. n. f. t. @. n. b. I. s. z. i. p. t. @. HO k. t. o. b. R. sh t. A. t. :"},
    {"Die Wohnung hat 3 Zimmer.",
     ": d. i. v. o. n. U. ng h. A. t. d. r. AI t. s. I. m. R. :"},
    {"Sie zahlt 1 Euro.",
     ": z. i. t. s. a. l. t. ai n. oy r. o. :"},
    {"Wir bestellen 100 St\xFC" "ck.",
     ": v. i. AR b. @. sh t. E. l. @. n. ai n. h. U. n. d. R. t. sh t. Y. k. :"},
    {"Der Vorgang hat die Nr. 4711.",
     ": d. E. AR f. o. AR g. A. ng h. A. t. d. i. n. U. m. R. f. i. AR t. AU z. @. n. t. z. i. b. @. n. h. U. n. d. R. t. HE l. f. :"},
    {"Bitte antworten Sie bzw. rufen Sie an.",
     ": b. I. t. @. HA n. t. v. O. AR t. @. n. z. i. b. @. t. s. i. U. ng s. v. AI z. @. r. u. f. @. n. z. i. HA n. :"},
    {"Kann ich um 16 Uhr kommen?",
     ": k. A. n. HI ch HU m. z. E. ch t. s. e. n. Hu AR k. O. m. @. n. :"},
    {"Warum fehlt die Rechnung vom 4. M\xE4" "rz?",
     ": v. a. r. U. m. f. e. l. t. d. i. r. E. ch n. U. ng f. O. m. f. i. AR t. @. n. m. E. AR t. s. :"},
    {"Wo ist das B\xFC" "ro von Frau Dr. Weber?",
     ": v. o. HI s. t. d. A. s. b. y. r. o. f. O. n. f. r. AU d. O. k. t. o. AR v. e. b. R. :"},
    {"Der Umsatz stieg um 7,5 Prozent.",
     ": d. E. AR HU m. z. A. t. s. sh t. i. k. HU m. z. i. b. @. n. k. O. m. a. f. Y. n. f. p. r. o. t. s. E. n. t. :"},
    {"Die Rechnung Nr. 2024 ist bezahlt.",
     ": d. i. r. E. ch n. U. ng n. U. m. R. t. s. v. AI t. AU z. @. n. t. f. i. AR U. n. t. t. s. v. A. n. t. s. I. ch HI s. t. b. @. t. s. a. l. t. :"},
    {"Er kam um 7 Uhr und ging um 17 Uhr.",
     ": HE AR k. a. m. HU m. z. i. b. @. n. Hu AR HU n. t. g. I. ng HU m. z. i. p. t. s. e. n. Hu AR :"},
    {"Wie sp\xE4" "t ist es?",
     ": v. i. sh p. ae t. HI s. t. HE s. :"},
    {"Das ist d. h. morgen.",
     ": d. A. s. HI s. t. d. A. s. h. AI s. t. m. O. AR g. @. n. :"},
    {"Die Miete betr\xE4" "gt 850 Euro im Monat.",
     ": d. i. m. i. t. @. b. @. t. r. ae k. t. HA X. t. h. U. n. d. R. t. f. Y. n. f. t. s. I. ch oy r. o. HI m. m. o. n. a. t. :"},
    {"Er zahlte 19,99 \x80" " f\xFC" "r das Buch.",
     ": HE AR t. s. a. l. t. @. n. OY n. t. s. e. n. oy r. o. HU n. t. n. OY n. U. n. t. n. OY n. t. s. I. ch z. E. n. t. f. y. AR d. A. s. b. u. X. :"},
    {"Die Konferenz ist am 12.03.2025.",
     ": d. i. k. O. n. f. e. r. E. n. t. s. HI s. t. HA m. t. s. v. OE l. f. t. @. n. d. r. I. t. @. n. t. s. v. AI t. AU z. @. n. t. f. Y. n. f. U. n. t. t. s. v. A. n. t. s. I. ch :"},
    {"Wir liefern 12.500 Hefte.",
     ": v. i. AR l. i. f. R. n. t. s. v. OE l. f. t. AU z. @. n. t. f. Y. n. f. h. U. n. d. R. t. h. E. f. t. @. :"},
    {"Das Projekt startete 1998.",
     ": d. A. s. p. r. o. j. E. k. t. sh t. A. AR t. @. t. @. n. OY n. t. s. e. n. h. U. n. d. R. t. HA X. t. U. n. t. n. OY n. t. s. I. ch :"},
    {"Um 6:05 Uhr f\xE4" "hrt der Bus.",
     ": HU m. z. E. k. s. Hu AR f. Y. n. f. f. ae AR t. d. E. AR b. U. s. :"},
    {"Der Raum ist 4,5 m breit.",
     ": d. E. AR r. AU m. HI s. t. f. i. AR k. O. m. a. f. Y. n. f. m. e. t. R. b. r. AI t. :"},
    {"Es kostet 1.000 \x80" ".",
     ": HE s. k. O. s. t. @. t. ai n. t. AU z. @. n. t. oy r. o. :"},
    {"Herr Dipl.-Ing. Braun kommt.",
     ": h. E. AR d. I. p. l. o. m. : HI ng @. n. j. oe AR b. r. AU n. k. O. m. t. :"},
    {"Die Temperatur liegt bei 21 Grad C.",
     ": d. i. t. E. m. p. e. r. A. t. u. AR l. i. k. t. b. AI ai n. U. n. t. t. s. v. A. n. t. s. I. ch g. r. a. t. t. s. E. l. z. i. U. s. :"},
    {"Er zahlte 21 Euro.",
     ": HE AR t. s. a. l. t. @. ai n. U. n. t. t. s. v. A. n. t. s. I. ch oy r. o. :"},
    {"Es sind 85 Seiten.",
     ": HE s. z. I. n. t. f. Y. n. f. U. n. t. HA X. t. s. I. ch z. AI t. @. n. :"},
    {"Tel. 089 12345.",
     ": t. e. l. e. f. o. n. n. U. l. HA X. t. n. OY n. ai n. s. t. s. v. AI d. r. AI f. i. AR f. Y. n. f. :"},
    {"Rufen Sie Tel. 0711 4455 an.",
     ": r. u. f. @. n. z. i. t. e. l. e. f. o. n. n. U. l. z. i. b. @. n. ai n. s. ai n. s. f. i. AR f. i. AR f. Y. n. f. f. Y. n. f. HA n. :"},
    {"Das geht u. U. nicht.",
     ": d. A. s. g. e. t. HU n. t. R. HU m. sh t. E. n. d. @. n. n. I. ch t. :"},
    {"Er kommt u. U. morgen.",
     ": HE AR k. O. m. t. HU n. t. R. HU m. sh t. E. n. d. @. n. m. O. AR g. @. n. :"},
    {"Ist die Rechnung bezahlt?",
     ": HI s. t. d. i. r. E. ch n. U. ng b. @. t. s. a. l. t. :"},
    {"Bitte senden Sie 3 Kopien usw. an uns.",
     ": b. I. t. @. z. E. n. d. @. n. z. i. d. r. AI k. o. p. i. @. n. HU n. t. z. o. v. AI t. R. HA n. HU n. s. :"},
    // C and Z spelled, a street's -str., the tunes of questions.
    {"Der PC ist neu.",
     ": d. E. AR p. e. t. s. e. HI s. t. n. OY :"},
    {"Er ist Mitglied der CDU.",
     ": HE AR HI s. t. m. I. t. g. l. i. t. d. E. AR t. s. e. d. e. Hu :"},
    {"Das ZDF sendet heute.",
     ": d. A. s. t. s. E. t. d. e. HE f. z. E. n. d. @. t. h. OY t. @. :"},
    {"Es kostet ca. 20 Euro.",
     ": HE s. k. O. s. t. @. t. t. s. I. AR k. a. t. s. v. A. n. t. s. I. ch oy r. o. :"},
    {"Wir wohnen in der Hauptstr. 5 in Berlin.",
     ": v. i. AR v. o. n. @. n. HI n. d. E. AR h. AU p. t. sh t. r. a. s. @. f. Y. n. f. HI n. b. @. r. l. HI n. :"},
    {"Kommen Sie morgen?",
     ": k. O. m. @. n. z. i. m. O. AR g. @. n. :"},
    {"Ist der Bericht fertig?",
     ": HI s. t. d. E. AR b. @. r. I. ch t. f. E. AR t. I. ch :"},
    {"Wann kommen Sie morgen?",
     ": v. A. n. k. O. m. @. n. z. i. m. O. AR g. @. n. :"},
    {"Der Bericht ist fertig.",
     ": d. E. AR b. @. r. I. ch t. HI s. t. f. E. AR t. I. ch :"},
    // Office sentences held out while those above were mended.
    {"Mein PC startet nicht.",
     ": m. AI n. p. e. t. s. e. sh t. A. AR t. @. t. n. I. ch t. :"},
    {"Bitte brennen Sie eine CD.",
     ": b. I. t. @. b. r. E. n. @. n. z. i. ai n. @. t. s. e. d. e. :"},
    {"Das ist die Zentrale.",
     ": d. A. s. HI s. t. d. i. t. s. E. n. t. r. a. l. @. :"},
    {"Er wartet ca. 10 Minuten.",
     ": HE AR v. A. AR t. @. t. t. s. I. AR k. a. t. s. e. n. m. i. n. u. t. @. n. :"},
    {"Das B\xFC" "ro liegt in der Schillerstr. 12 in K\xF6" "ln.",
     ": d. A. s. b. y. r. o. l. i. k. t. HI n. d. E. AR sh I. l. AR sh t. r. a. s. @. t. s. v. OE l. f. HI n. k. OE l. n. :"},
    {"Haben Sie die Rechnung?",
     ": h. a. b. @. n. z. i. d. i. r. E. ch n. U. ng :"},
    {"Wo liegt die Rechnung?",
     ": v. o. l. i. k. t. d. i. r. E. ch n. U. ng :"},
    {"Die Rechnung liegt hier.",
     ": d. i. r. E. ch n. U. ng l. i. k. t. h. i. AR :"},
};

using voicetest::VoiceCase;

// Each test passes its own name, and the tests run per voice add the voice's name as well, so
// Greta and Lukas do not share a folder. The distinct names matter because a test that passes
// deletes its folder at the end.
fs::path Scratch(const std::string& what) {
    return voicetest::Scratch("devoice", what);
}

using voicetest::Rms;

// Runs each test once per VoiceCase. The case's name is the voice's folder under VOICES_DIR, its
// stem goes to LoadVoiceFiles, and its source is the espeak-ng voice the renderings are compared
// with: for Greta these are "Greta", "greta" and "de+f3".
class GermanVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    fs::path Dir() const { return fs::path(VOICES_DIR) / GetParam().name; }
};

// Checks the full square of codes, 72 by 72 or 5184 ordered pairs, straight from the voice's files
// and without speaking. Each pair needs some unit number, and beyond that a unit cut for it,
// unless it is a kDevoiced code before the pause.
TEST_P(GermanVoice, EveryPairOfTheInventoryHasItsUnit) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/de.tsv", &error);
    // Must be fatal, since the map is dereferenced on the next line and again for each pair.
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    // The pause goes first because the voice's phoneme list is compared as a sequence: the same
    // codes in another order would fail.
    std::vector<std::string> codes = {":"};
    for (const char* c : dpro::GermanPhonemes())
        codes.push_back(c);
    // The pause and the 71 inventory codes. If the inventory grows or shrinks, this stops the test
    // before the voice is blamed for the difference.
    ASSERT_EQ(codes.size(), 72u);
    // Fatal because the loops below find their cells by these codes, which makes sense only when
    // the voice has the same ones.
    ASSERT_EQ(v.phonemes, codes);
    for (const std::string& l : codes)
        for (const std::string& r : codes) {
            // Holds for the devoiced pairs too: they may lack a unit of their own, but not a unit
            // altogether. It is fatal, so the first pair without one ends the test, whereas the
            // checks on cut units below go on and list each pair that fails.
            ASSERT_GT(v.number[v.cell(l, r)], 0) << l << "-" << r << " has no unit";
            const bool cut = voicecheck::HasCutUnit(v, *map, l, r);
            // Only the order with the pause on the right is excepted: "b." before ":" may not have
            // a cut unit, while ":" before "b." must have one. Expecting false for the exceptions
            // keeps kDevoiced exact, since a pair that gains its unit fails here until its code is
            // taken off the list.
            if (r == ":" && kDevoiced.count(l))
                EXPECT_FALSE(cut) << l << "-" << r << " is spoken now: take it off the list";
            else
                EXPECT_TRUE(cut) << l << "-" << r << " has no unit of its own";
        }
}

// Needs no phone map, as it looks at the units themselves and not at which pair each was cut for.
TEST_P(GermanVoice, UnitsHaveSaneMarksAndSignal) {
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const auto problems = voicecheck::UnitProblems(v);
    // Reading the first problem is fine although the list should be empty: the streamed message is
    // evaluated only when the expectation fails, and then the list has at least one entry.
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
}

// Where the pair test goes through the whole inventory, this one goes through what real words
// need: the chain turns the word list into phrases of codes, Reach collects the codes and
// neighbouring pairs in them, and each pair is looked up in the voice.
TEST_P(GermanVoice, CoversTheChainsPhonesOverAWordListWithRealUnits) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(std::string(MAPS_DIR) + "/de.tsv", &error);
    ASSERT_TRUE(map) << error;
    const voicecheck::VoiceFiles v = voicecheck::LoadVoiceFiles(Dir(), GetParam().stem, &*map);
    ASSERT_TRUE(v.error.empty()) << v.error;
    const fs::path scratch = Scratch(std::string("words_") + GetParam().name);
    const auto texts = voicetest::WordTexts(fs::path(DATA_DIR) / "german_words.txt");
    // At least 16 texts, so that a list that is missing or cut short fails here and not later as
    // poor coverage.
    ASSERT_GT(texts.size(), 15u);
    // The ":" is the German pause code. The same code stands on the right of the excepted pairs
    // below, so the two must agree.
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "ger", kChain, texts, ":",
                                                 scratch);
    voicetest::ChainReach reach;
    // A fatal assertion inside a helper returns from the helper only. This wrapper ends the test
    // as well, so that a half-filled reach is not judged.
    ASSERT_NO_FATAL_FAILURE(voicetest::Reach(phrases, texts, v, &*map, &reach, 41));
    // These names are references into reach, not copies, so reach has to stay in place while they
    // are used.
    const auto& [codes, pairs] = reach;
    // The list reaches most of the inventory and many pairs.
    EXPECT_GE(codes.size(), 45u);
    // Guards the loop that follows: with few or no pairs it would pass without having checked
    // much.
    EXPECT_GT(pairs.size(), 400u);
    // A devoiced code before the pause is accepted with or without a cut unit. Whether the
    // exception still holds is settled by the test over the whole inventory.
    for (const auto& [l, r] : pairs)
        EXPECT_TRUE(voicecheck::HasCutUnit(v, *map, l, r) || (r == ":" && kDevoiced.count(l)))
            << l << "-" << r << " has no unit of its own (unit " << v.number[v.cell(l, r)] << ")";
    // On failure the folder stays for inspection. An assertion that fails earlier returns before
    // this line, which leaves the folder in place too.
    if (!HasFailure()) fs::remove_all(scratch);
}

// Takes the same two sentences along two paths, through the named chain to a list of codes and
// through the engine process to sound with reported positions, and expects both to give the same
// phones once pauses are dropped.
TEST_P(GermanVoice, SpeaksTextAudiblyWithItsWordsPhonesInOrder) {
    const std::vector<std::string> texts = {kSentences[0], kSentences[3]};
    const fs::path scratch = Scratch(std::string("order_") + GetParam().name);
    const auto phrases = voicecheck::ChainPhones(SONARO_RUN_PATH, Dir(), "ger", kChain, texts, ":",
                                                 scratch);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", texts, scratch);
    // Both results are read by the index of the text, so their counts must match before the loop
    // starts.
    ASSERT_EQ(spoken.size(), texts.size());
    ASSERT_EQ(phrases.size(), texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        ASSERT_TRUE(spoken[t].error.empty()) << texts[t] << ": " << spoken[t].error;
        EXPECT_GT(spoken[t].samples.size(), 16000u) << texts[t]; // over a second
        EXPECT_GT(Rms(spoken[t].samples), 0.02) << texts[t];
        std::vector<std::string> expected, reported;
        for (const std::string& c : phrases[t])
            if (c != ":") expected.push_back(c);
        // Positions may repeat but not go back: 0, 800, 800, 1600 passes, while 0, 800, 700 fails
        // at the third.
        uint32_t last = 0;
        for (const auto& [code, at] : spoken[t].positions) {
            EXPECT_GE(at, last) << texts[t];
            last = at;
            // The pause is one character long and may be reported with a blank after it, so both
            // forms are dropped. Other codes are compared exactly as reported, with no trimming.
            if (code != ":" && code != ": ") reported.push_back(code);
        }
        // Compares whole sequences, so a lost, doubled or swapped phone fails even when the set of
        // phones is right.
        EXPECT_EQ(reported, expected) << texts[t];
    }
    if (!HasFailure()) fs::remove_all(scratch);
}

// Speaks the ten sentences with the engine and renders the same ten with the voice's espeak-ng
// source; the shared helper then compares the spoken ones with the references.
TEST_P(GermanVoice, EachSentenceIsClosestToTheSourcesRenderingOfIt) {
    const fs::path scratch = Scratch(std::string("speak_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", kSentences, scratch);
    ASSERT_EQ(spoken.size(), kSentences.size());
    std::vector<std::vector<float>> references;
    // The engine gets the Windows-1252 bytes, while the text for espeak-ng is converted to UTF-8
    // first. References are added in sentence order because they are paired with the spoken ones
    // by index.
    for (const std::string& s : kSentences)
        references.push_back(voicecheck::EspeakRendering(voicecheck::Utf8(s), GetParam().source));
    voicetest::ExpectEachNearestItsReference(spoken, references, kSentences);
    if (!HasFailure()) fs::remove_all(scratch);
}

// The phones do not depend on the voice: one voice's data serve.
TEST(GermanOfficeText, EverySentenceGivesItsPhones) {
    const fs::path dir = fs::path(VOICES_DIR) / "Greta";
    std::vector<std::string> texts;
    for (const OfficeCase& c : kOffice)
        texts.push_back(c.text);
    // Keeps the table from shrinking unnoticed. Below this size the test fails even if each
    // remaining sentence is right.
    ASSERT_GE(texts.size(), 60u);
    const fs::path scratch = Scratch("office");
    const auto phrases =
        voicecheck::ChainPhones(SONARO_RUN_PATH, dir, "ger", kChain, texts, ":", scratch, true);
    // phrases is read with the same index as kOffice, so a missing phrase would shift each later
    // comparison to the wrong sentence.
    ASSERT_EQ(phrases.size(), texts.size());
    int right = 0;
    for (size_t t = 0; t < texts.size(); ++t) {
        std::string got;
        // Puts a blank before each code but the first, the form the table is written in: ":" then
        // "Ha" then "n." gives ": Ha n.". A leading or trailing blank would make each row differ.
        for (const std::string& c : phrases[t])
            got += (got.empty() ? "" : " ") + c;
        // Not fatal, so one run shows each sentence that differs, and the count printed after the
        // loop covers the whole table.
        EXPECT_EQ(got, kOffice[t].phones) << kOffice[t].text;
        // The comparison adds 1 when the phones match and 0 when they do not.
        right += got == kOffice[t].phones;
    }
    std::printf("office sentences: %d of %zu right\n", right, texts.size());
    if (!HasFailure()) fs::remove_all(scratch);
}

// A number is spoken: it lengthens its sentence as much as its words
// written out do, and far more than nothing.
TEST(GermanOfficeText, EveryNumberLengthensItsSentenceByItsWords) {
    const fs::path dir = fs::path(VOICES_DIR) / "Greta";
    // One sentence three ways: without the number, with it in digits, and with it in words. The
    // first gives the base length that is taken off the other two, so only what the number adds is
    // compared.
    struct Case {
        const char* without;
        const char* number;
        const char* words;
    };
    const Case cases[] = {
        {"Anna hat Hefte.", "Anna hat 1234 Hefte.",
         "Anna hat eintausend zweihundertvierunddrei\xDFig Hefte."},
        {"Wir treffen uns um Uhr.", "Wir treffen uns um 19:30 Uhr.",
         "Wir treffen uns um neunzehn Uhr drei\xDFig."},
        {"Das kostet.", "Das kostet 12,50 \x80.", "Das kostet zw\xF6lf Euro und f\xFCnfzig S\xE4nnt."},
        {"Er kam am.", "Er kam am 15.02.2024.",
         "Er kam am f\xFCnfzehnten zweiten zweitausend vierundzwanzig."},
    };
    std::vector<std::string> texts;
    // Lays the texts out in threes, so case i has its results at 3i, 3i + 1 and 3i + 2: case 2,
    // the amount, is at 6, 7 and 8. Adding a fourth form means changing each of those indices
    // below.
    for (const Case& c : cases) {
        texts.push_back(c.without);
        texts.push_back(c.number);
        texts.push_back(c.words);
    }
    const fs::path scratch = Scratch("lengths");
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, dir, "ger", texts, scratch);
    ASSERT_EQ(spoken.size(), texts.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Checked for all three first, because a failed rendering would give a length that says
        // nothing about the number.
        for (size_t k = 0; k < 3; ++k)
            ASSERT_TRUE(spoken[3 * i + k].error.empty()) << texts[3 * i + k];
        // Sample counts at 16 kHz become seconds: 40000 samples are 2.5 s. The silence in a
        // rendering is counted too, and what the three have in common cancels out in the
        // differences below.
        const double without = static_cast<double>(spoken[3 * i].samples.size()) / 16000;
        const double number = static_cast<double>(spoken[3 * i + 1].samples.size()) / 16000;
        const double words = static_cast<double>(spoken[3 * i + 2].samples.size()) / 16000;
        std::printf("%s: %.2f s, with the number %.2f s, written out %.2f s\n", cases[i].number,
                    without, number, words);
        // Catches a number that is skipped or nearly so, which the relative check below might not
        // show clearly on its own.
        EXPECT_GT(number - without, 0.5) << cases[i].number;
        // The tolerance is a fifth of what the words add. If the words add 2.0 s, the digits must
        // add between 1.6 and 2.4 s.
        EXPECT_NEAR(number - without, words - without, 0.2 * (words - without)) << cases[i].number;
    }
    if (!HasFailure()) fs::remove_all(scratch);
}

// The phones the engine reported with their spans in samples (16 kHz).
struct SpokenPhone {
    // Without the blanks the engine may put after it, so it can be compared with plain codes such
    // as ":".
    std::string code;
    // Half open: to is the first sample after the phone, and for all but the last phone it equals
    // the next one's from.
    size_t from, to;
};

// The engine reports only where phones start, so each span is closed by the start of the next one
// and the last by the end of the audio. A closing pause thus takes in the silence after the
// speech.
std::vector<SpokenPhone> PhoneSpans(const voicecheck::Spoken& s) {
    std::vector<SpokenPhone> out;
    for (size_t i = 0; i < s.positions.size(); ++i) {
        const auto& [p, at] = s.positions[i];
        // Reported positions advance by two for each sample, hence the halving here and for the
        // start: position 3200 is sample 1600, or 0.1 s.
        const size_t to = i + 1 < s.positions.size() ? s.positions[i + 1].second / 2 : s.samples.size();
        // Cuts trailing blanks: in ": " the last other character is at 0, so one character is
        // kept. For a code of blanks only, npos + 1 wraps to 0 and the code becomes empty, which
        // the duration test skips.
        out.push_back({p.substr(0, p.find_last_not_of(' ') + 1), at / 2, to});
    }
    return out;
}

// F0 (Hz) of each voiced period of the audio, at its middle (samples).
std::vector<std::pair<double, double>> PitchTrack(const std::vector<float>& samples) {
    std::vector<float> x;
    // The engine's samples are on the 16-bit scale and are brought to the range from -1 to 1
    // before the marks are looked for: 16384 becomes 0.5.
    for (float v : samples) x.push_back(v / 32768.0f);
    const buildvoice::PitchMarks m = buildvoice::FindPitchMarks(x, 16000);
    std::vector<std::pair<double, double>> f0;
    // A period lies between two neighbouring marks, so the last mark starts none. Adding 1 on the
    // left, and not subtracting it from the size, keeps the loop from wrapping round when there
    // are no marks.
    for (size_t i = 0; i + 1 < m.marks.size(); ++i) {
        const double period = m.marks[i + 1] - m.marks[i];
        // Both marks must be voiced, and the period must be from 32 to about 266 samples, which is
        // 500 down to 60 Hz; this drops gaps between voiced stretches and stray marks. A period of
        // 80 samples is entered as 200 Hz, 40 samples after its first mark.
        if (m.voiced[i] && m.voiced[i + 1] && period >= 16000.0 / 500 && period <= 16000.0 / 60)
            f0.emplace_back(m.marks[i] + period / 2, 16000 / period);
    }
    return f0;
}

// Takes the periods whose middle is at or after from and before to. The median keeps a single
// misjudged period, such as one at double the pitch, from moving the result as it would move a
// mean.
double MedianF0(const std::vector<std::pair<double, double>>& f0, double from, double to) {
    std::vector<double> v;
    for (const auto& [t, hz] : f0)
        if (t >= from && t < to) v.push_back(hz);
    // 0 stands for no voiced period in the range. No real entry can be 0, so callers can test for
    // it.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: 100, 110, 120 and 130 Hz give
    // 120.
    return v[v.size() / 2];
}

// What a listener hears: after its last accent a question's pitch goes
// up, a statement's goes down. Measured on the voice's audio: from the
// end of the last accented vowel (its last third) to the last 80 ms of
// voice a question rises; from its start (first third) a statement falls;
// and the question ends higher than the statement of the same words.
// A question whose last accent is on its last syllable ("Ist die Rechnung
// bezahlt?") rises within that syllable: from the vowel's first third to
// the last 80 ms of voice. A question with a question word falls after its
// last accent as the statement does, the accent on its last syllable or
// not.
TEST_P(GermanVoice, QuestionsRiseAfterTheirLastAccentAndStatementsFall) {
    // Speaks each question and its statement, finds the last accented vowel in the reported
    // phones, reduces each rendering to three median pitches, and then compares within a sentence
    // and between the two.
    struct Case {
        const char* question;
        const char* statement;
        const char* accented; // the last accented vowel's code
        bool last = false;    // on the last syllable
        bool wh = false;      // a question word's question
    };
    const Case cases[] = {
        {"Kommen Sie am Montag?", "Sie kommen am Montag.", "o."},
        {"Fahren Sie morgen nach Hause?", "Sie fahren morgen nach Hause.", "AU"},
        {"Haben Sie die Hefte gefunden?", "Sie haben die Hefte gefunden.", "U."},
        {"Ist die Rechnung bezahlt?", "Die Rechnung ist bezahlt.", "a.", true},
        {"Sind Sie morgen im B\xFCro?", "Sie sind morgen im B\xFCro.", "o.", true},
        // a question word's question falls as its statement does
        {"Wann kommen Sie am Montag?", "Sie kommen am Montag.", "o.", false, true},
        {"Wer hat die Rechnung bezahlt?", "Die Rechnung ist bezahlt.", "a.", true, true},
    };
    std::vector<std::string> texts;
    // Question and statement alternate, so case c has its results at 2c and 2c + 1, and text i
    // belongs to case i / 2: texts 2 and 3 are both case 1.
    for (const Case& c : cases) {
        texts.push_back(c.question);
        texts.push_back(c.statement);
    }
    const fs::path scratch = Scratch(std::string("pitch_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", texts, scratch);
    ASSERT_EQ(spoken.size(), texts.size());
    struct Measure {
        double start, end, last; // accented vowel's first and last third, the last 80 ms of voice
    };
    std::vector<Measure> m;
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(spoken[i].error.empty()) << texts[i] << ": " << spoken[i].error;
        const auto phones = PhoneSpans(spoken[i]);
        const auto f0 = PitchTrack(spoken[i].samples);
        // Points into phones, which lives for one round of the loop, so it must not be kept beyond
        // it.
        const SpokenPhone* accent = nullptr;
        size_t voiceEnd = 0;
        for (const SpokenPhone& p : phones) {
            // Later matches replace earlier ones, so the last vowel with this code is measured. A
            // new case must name a code that does not come again after the accent.
            if (p.code == cases[i / 2].accented) accent = &p;
            // The end of the last phone that is not a pause, so that marks found in the closing
            // silence are not taken for voice.
            if (p.code != ":") voiceEnd = p.to;
        }
        ASSERT_NE(accent, nullptr) << texts[i];
        const double a = static_cast<double>(accent->from), b = static_cast<double>(accent->to);
        // The track runs forward in time, so the last assignment leaves the latest voiced period
        // before the speech ends. This can be well before voiceEnd when the sentence ends in
        // voiceless sounds, as "bezahlt" does.
        double last = 0;
        for (const auto& [t, hz] : f0)
            if (t < static_cast<double>(voiceEnd)) last = t;
        // For a vowel from sample 8000 to 11000 the thirds are 8000 to 9000 and 10000 to 11000.
        // The final window goes back 1280 samples, or 80 ms, from the last voiced period; the
        // added 1 lets that period in, as the upper bound is exclusive.
        m.push_back({MedianF0(f0, a, a + (b - a) / 3), MedianF0(f0, b - (b - a) / 3, b),
                     MedianF0(f0, last - 1280, last + 1)});
        std::printf("%s %s: last accent %.0f to %.0f Hz, the end %.0f Hz\n", GetParam().name, texts[i].c_str(),
                    m.back().start, m.back().end, m.back().last);
        // A median of 0 means nothing voiced was found, and the ratios below would then compare
        // with nothing, so the test stops here.
        ASSERT_GT(m.back().start, 0) << texts[i];
        ASSERT_GT(m.back().end, 0) << texts[i];
        ASSERT_GT(m.back().last, 0) << texts[i];
    }
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Measure& q = m[2 * c];
        const Measure& s = m[2 * c + 1];
        // These must end below the pitch at the start of their accented vowel and at most a tenth
        // above the statement's end: with a statement ending at 100 Hz, under 110. The statement's
        // own fall is not checked in this branch, but both statements used here also stand in an
        // earlier case where it is.
        if (cases[c].wh) {
            EXPECT_LT(q.last, q.start) << cases[c].question << " rises";
            EXPECT_LT(q.last, s.last * 1.1) << cases[c].question << " ends higher than the statement";
            continue;
        }
        // With the accent on the last syllable nothing follows the vowel, so the rise is measured
        // from its first third and must exceed 15 percent: from 200 Hz to above 230. Otherwise it
        // is measured from the vowel's last third and must exceed 5 percent: from 200 Hz to above
        // 210.
        if (cases[c].last)
            EXPECT_GT(q.last, q.start * 1.15) << cases[c].question << " does not rise within its last syllable";
        else
            EXPECT_GT(q.last, q.end * 1.05) << cases[c].question << " does not rise";
        // a statement ending on its accent falls within a short syllable
        EXPECT_LT(s.last, s.start * (cases[c].last ? 0.95 : 0.92)) << cases[c].statement << " does not fall";
        // Keeps a question from passing on its own movement alone: if the statement ends at 180
        // Hz, the question must end above 198.
        EXPECT_GT(q.last, s.last * 1.1) << cases[c].question << " ends no higher than the statement";
    }
    if (!HasFailure()) fs::remove_all(scratch);
}

// Durations come from the trained tree: long vowels outlast short ones,
// schwa is the shortest vowel, and the phones do not all last alike.
TEST_P(GermanVoice, DurationsFollowThePhoneClass) {
    const fs::path scratch = Scratch(std::string("durations_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", kSentences, scratch);
    ASSERT_EQ(spoken.size(), kSentences.size());
    // Codes in neither set nor "@." go to "other", which is printed but not compared. That takes
    // in consonants and diphthongs, and also the codes with H that the chain gives vowels at the
    // start of a word, such as HA in "am".
    const std::set<std::string> tense = {"i.", "e.", "a.", "o.", "u.", "y.", "oe", "ae"};
    const std::set<std::string> lax = {"I.", "E.", "A.", "O.", "U.", "Y.", "OE"};
    std::map<std::string, std::vector<double>> byGroup;
    std::set<long> distinct;
    for (size_t t = 0; t < spoken.size(); ++t) {
        ASSERT_TRUE(spoken[t].error.empty()) << kSentences[t] << ": " << spoken[t].error;
        for (const SpokenPhone& p : PhoneSpans(spoken[t])) {
            // Pauses would count as very long phones, and the last one includes the trailing
            // silence.
            if (p.code == ":" || p.code.empty()) continue;
            // There are 16 samples to a millisecond at 16 kHz, so a span of 1600 samples is 100
            // ms.
            const double ms = static_cast<double>(p.to - p.from) / 16.0;
            // Rounds to steps of 5 ms before counting, so tiny differences do not pass for
            // variety: 81 and 82 ms both fall in step 16, 83 ms in step 17.
            distinct.insert(std::lround(ms / 5));
            const std::string group = tense.count(p.code) ? "tense" : lax.count(p.code) ? "lax"
                                      : p.code == "@."    ? "schwa"
                                                          : "other";
            byGroup[group].push_back(ms);
        }
    }
    // Gives 0 for an empty group instead of dividing by zero; the size checks below keep such a 0
    // from being compared.
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    };
    const double tenseMs = mean(byGroup["tense"]), laxMs = mean(byGroup["lax"]), schwaMs = mean(byGroup["schwa"]);
    std::printf("%s: tense vowels %.0f ms (%zu), lax %.0f ms (%zu), schwa %.0f ms (%zu), other %.0f ms; %zu lengths "
                "in 5 ms steps\n",
                GetParam().name, tenseMs, byGroup["tense"].size(), laxMs, byGroup["lax"].size(), schwaMs,
                byGroup["schwa"].size(), mean(byGroup["other"]), distinct.size());
    // These come before the comparisons because a mean over a handful of phones says little, and
    // an empty schwa group, with its mean of 0, would pass as the shortest.
    ASSERT_GE(byGroup["tense"].size(), 10u);
    ASSERT_GE(byGroup["lax"].size(), 10u);
    ASSERT_GE(byGroup["schwa"].size(), 5u);
    // With lax vowels at 60 ms on average, the tense ones must average over 72 ms.
    EXPECT_GT(tenseMs, laxMs * 1.2);
    EXPECT_LT(schwaMs, laxMs);
    EXPECT_GE(distinct.size(), 12u);
    if (!HasFailure()) fs::remove_all(scratch);
}

// Seconds of silence (16 kHz) at the end of a rendering.
double SilentEnd(const std::vector<float>& samples) {
    // Steps back from the end over samples below 300 on the 16-bit scale, about 1 percent of full
    // scale, and stops after the last louder one. If no sample is louder, the whole rendering
    // counts as silent; an empty one gives 0.
    size_t n = samples.size();
    while (n > 0 && std::fabs(samples[n - 1]) < 300)
        --n;
    return static_cast<double>(samples.size() - n) / 16000;
}

// With the durations of the trained tree a sentence lasts about as long
// as the source's rendering of it: a little longer, by the closing pause
// and the longer readings of amounts and units.
TEST_P(GermanVoice, SentencesLastAboutAsLongAsTheSourcesRenderings) {
    // The first eight carry numbers, dates, amounts or abbreviations, whose readings may be longer
    // than the source's; the last four are plain sentences from kSentences.
    const std::vector<std::string> texts = {
        "Anna hat 1234 Hefte.",
        "Am 15.02.2024 um 19:30 Uhr.",
        "Frau Dr. Schneider kommt morgen.",
        "Das ist z. B. ein Test.",
        "Er kommt am 3. Mai.",
        "Das war im Jahr 1999.",
        "Die Rechnung betr\xE4gt 12,50 \x80.",
        "Der Wagen f\xE4hrt 120 km/h.",
        kSentences[0], kSentences[1], kSentences[5], kSentences[7],
    };
    const fs::path scratch = Scratch(std::string("lengths_") + GetParam().name);
    const auto spoken = voicecheck::SpeakTexts(SONARO_PATH, Dir(), "ger", texts, scratch);
    ASSERT_EQ(spoken.size(), texts.size());
    // Totals in seconds over all the texts, for the ratio checked after the loop.
    double engine = 0, source = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(spoken[i].error.empty()) << texts[i] << ": " << spoken[i].error;
        // The whole rendering with its closing silence. The silent part is printed beside it, so a
        // length out of bounds can be put down to the pause or to the speech.
        const double e = static_cast<double>(spoken[i].samples.size()) / 16000;
        const double s =
            static_cast<double>(voicecheck::EspeakRendering(voicecheck::Utf8(texts[i]), GetParam().source).size()) /
            16000;
        const auto reference = voicecheck::EspeakRendering(voicecheck::Utf8(texts[i]), GetParam().source);
        std::printf("%s \"%s\": %.2f s (silent at the end %.2f s), %s %.2f s (%.2f s)\n", GetParam().name,
                    voicecheck::Utf8(texts[i]).c_str(), e, SilentEnd(spoken[i].samples), GetParam().source, s,
                    SilentEnd(reference));
        // Loose bounds for a single sentence: a source rendering of 2.0 s allows from 1.5 to 2.9
        // s.
        EXPECT_GT(e, 0.75 * s) << texts[i];
        EXPECT_LT(e, 1.45 * s) << texts[i];
        engine += e;
        source += s;
    }
    // The totals have tighter bounds than the single sentences, so one may stray but a general
    // drift in tempo shows. As sums they give long sentences more weight: 26 s against 20 s is a
    // ratio of 1.3 and just fails.
    EXPECT_LT(engine / source, 1.3);
    EXPECT_GT(engine / source, 0.9);
    if (!HasFailure()) fs::remove_all(scratch);
}

// Makes one run of each GermanVoice test per voice and ends the test's name with the voice's, so
// that one voice can be picked with a filter. GoogleTest needs these names to be unique and made
// of letters, digits or underscores, which a new voice's name has to respect.
INSTANTIATE_TEST_SUITE_P(Voices, GermanVoice,
                         ::testing::Values(VoiceCase{"Greta", "greta", "de+f3"},
                                           VoiceCase{"Lukas", "lukas", "de"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
