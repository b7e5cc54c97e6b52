// Word counts of the catalogues and the office words (see WordFrequencies.h).
#include "WordFrequencies.h"

#include "WordList.h"

namespace germanwords {

namespace {

// Splits each translation into runs of letters and turns each run into a key with GermanKey, which
// also refuses runs that are not German words in form. Bytes from 0x80 up count as letters, so a
// UTF-8 umlaut does not break a word; runs of other scripts get through here and are refused by
// GermanKey. Keys go either into the counts or, for the held-out translations, into a plain list.
// The office words are a separate fixed list that does not enter the counts.
bool Letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

} // namespace

WordCounts CountWords(const std::vector<std::string>& translations) {
    WordCounts out;
    for (size_t t = 0; t < translations.size(); ++t) {
        // menu accelerators ("&Datei", "Da_tei") leave their word whole
        std::string s;
        const std::string& raw = translations[t];
        // The sign is dropped only before a letter, so the one in "A & B" stays and parts the
        // words.
        for (size_t i = 0; i < raw.size(); ++i)
            if (!((raw[i] == '&' || raw[i] == '_') && i + 1 < raw.size() &&
                  Letter(static_cast<unsigned char>(raw[i + 1]))))
                s += raw[i];
        // The choice rests on the position alone (9, 19, 29 and so on), so another order of the
        // translations holds out other words. Fewer than ten hold out none.
        const bool held = t % 10 == 9;
        for (size_t i = 0; i < s.size();) {
            if (!Letter(static_cast<unsigned char>(s[i]))) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < s.size() && Letter(static_cast<unsigned char>(s[j])))
                ++j;
            // a word run into a digit or a mark of a name ("Datei2",
            // "file_name", "%s") is no word
            const bool cut = (i > 0 && ((s[i - 1] >= '0' && s[i - 1] <= '9') || s[i - 1] == '%' || s[i - 1] == '_')) ||
                             (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '_'));
            std::string key;
            // The length is in bytes: a single ASCII letter is dropped here, while a single umlaut
            // has two bytes and goes on to GermanKey.
            if (!cut && j - i >= 2 && GermanKey(std::string_view(s).substr(i, j - i), key)) {
                if (held)
                    out.heldOut.push_back(key);
                else
                    ++out.counts[key];
            }
            // Moves past the run whether or not it was counted; j is at least i + 1 here, so the
            // loop always advances.
            i = j;
        }
    }
    return out;
}

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. The entries are spelled as in running text, not as keys, and must go through GermanKey
// before they are compared with the counts. Inflected forms stand as entries of their own.
const std::vector<std::string>& OfficeWords() {
    static const std::vector<std::string> kWords = {
        // payments, accounts, prices
        "Rechnung", "Rechnungen", "Betrag", "Beträge", "Summe", "Rabatt", "Skonto", "Zahlung",
        "Zahlungen", "überweisen", "überweist", "überwiesen", "Überweisung", "Konto", "Konten",
        "Kontostand", "Guthaben", "Mahnung", "Scheck", "Schecks", "Quittung", "Preis", "Preise",
        "Kosten", "Gebühr", "Gebühren", "Steuer", "Umsatz", "Umsätze", "Gewinn", "Verlust",
        "Miete", "Gehalt", "Lieferung", "Bestellung", "Angebot", "Auftrag", "Vertrag", "Frist",
        "Kunde", "Kunden", "Firma", "Filiale", "Bank", "Zinsen", "Kredit", "Bilanz", "Haushalt",
        "bezahlt", "bezahlen", "zahlt", "zahlte", "kostet", "kostete", "beträgt", "betrug",
        // what figures do
        "stieg", "steigt", "gestiegen", "sank", "sinkt", "gesunken", "wächst", "wuchs",
        "gewachsen", "fiel", "fällt", "liegt", "lag", "erreicht", "verdoppelt",
        // letters and meetings
        "Brief", "Schreiben", "Anlage", "Termin", "Sitzung", "Besprechung", "Tagung", "Büro",
        "Abteilung", "Kollege", "Kollegin", "Unterschrift", "Datum", "Betreff", "Telefon",
        "Nummer", "Adresse", "Straße", "Postfach",
        // the office's machines (the catalogues' "startet" is a rare form)
        "startet", "starten", "gestartet", "Drucker", "druckt",
        // common family names
        "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
        "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf",
        "Schröder", "Neumann", "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann",
        "Lange", "Schmitt", "Werner", "Schmitz", "Krause", "Meier", "Lehmann", "Schmid",
    };
    return kWords;
}

} // namespace germanwords
