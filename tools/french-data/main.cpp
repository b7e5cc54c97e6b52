// french-data: the French analysis data made at build time from the
// Debian word list wfrench and espeak-ng's French transcriptions, through
// the file2sp data writer (tools/make-french-data):
//   french-data WORDLIST CLOSED-CLASSES BASE OUTDIR [WORDS [STATEMENTS
//               [AFF DIC [SAMPLE [HOMOGRAPHS [EXPRESSIONS [NAMES [CALENDAR [CLASSES]]]]]]]]]
// (WORDS: more words in the closed classes' form, the analysis's internal
// spellings; STATEMENTS: more of the base's, the fixed expressions; AFF and
// DIC: the French hunspell dictionary, whose word classes give the
// open-class words their categories and whose proper names make the
// proper-name lexicon; SAMPLE: hand-checked "WORD CATEGORY" lines the
// classes are measured on; CALENDAR: the weekdays and months in the order
// of the day-name table, RuleJour; CLASSES: words the phrasing classes
// narrower than hunspell, in the closed classes' form) writes OUTDIR/french-data.txt (the
// description) and the five files OUTDIR/a*.rdm, and the same for rule
// variant 0 (french-data-0.txt, n*.rdm), and says how many words
// it took and left out and how many sample words got their category.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "EspeakPhones.h"
#include "espeakphonemes/Transcriber.h"
#include "file2sp/F2sPhonemes.h"
#include "FrenchDataWriter.h"
#include "FrenchDescription.h"
#include "Expressions.h"
#include "FrenchWords.h"
#include "Homographs.h"
#include "VariantZero.h"
#include "WordClasses.h"

namespace {

bool ReadAll(const char* path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 16 || argc == 8) {
        std::fprintf(
            stderr,
            "usage: french-data WORDLIST CLOSED-CLASSES BASE OUTDIR [WORDS [STATEMENTS [AFF DIC "
            "[SAMPLE [HOMOGRAPHS [EXPRESSIONS [NAMES [CALENDAR [CLASSES [LOANS]]]]]]]]]]\n");
        return 2;
    }
    std::string list, closedText, base, moreWords, moreBase, aff, dic, sample, homographText,
        expressionText, nameText, calendarText, classText, loanText, error;
    std::vector<std::pair<const char*, std::string*>> inputs = {
        {argv[1], &list}, {argv[2], &closedText}, {argv[3], &base}};
    if (argc > 5) inputs.push_back({argv[5], &moreWords});
    if (argc > 6) inputs.push_back({argv[6], &moreBase});
    if (argc > 8) inputs.push_back({argv[7], &aff}), inputs.push_back({argv[8], &dic});
    if (argc > 9) inputs.push_back({argv[9], &sample});
    if (argc > 10) inputs.push_back({argv[10], &homographText});
    if (argc > 11) inputs.push_back({argv[11], &expressionText});
    if (argc > 12) inputs.push_back({argv[12], &nameText});
    if (argc > 13) inputs.push_back({argv[13], &calendarText});
    if (argc > 14) inputs.push_back({argv[14], &classText});
    if (argc > 15) inputs.push_back({argv[15], &loanText});
    for (const auto& [path, text] : inputs)
        if (!ReadAll(path, text)) {
            std::fprintf(stderr, "french-data: cannot read %s\n", path);
            return 1;
        }
    closedText += "\n" + moreWords + "\n" + classText + "\n" + loanText;
    std::vector<frenchdata::ClosedWord> closed;
    if (!frenchdata::ReadClosedClasses(closedText, &closed, &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    frenchdata::HomographData homographs;
    if (!frenchdata::ReadHomographs(homographText, &homographs, &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    closed.insert(closed.end(), homographs.words.begin(), homographs.words.end());
    std::vector<frenchdata::ClosedWord> calendar;
    if (!frenchdata::ReadClosedClasses(calendarText, &calendar, &error)) {
        std::fprintf(stderr, "french-data: calendar: %s\n", error.c_str());
        return 1;
    }
    closed.insert(closed.end(), calendar.begin(), calendar.end());
    std::vector<frenchdata::Expression> expressions;
    if (!frenchdata::ReadExpressions(expressionText, &expressions, &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    size_t unkeyed = 0;
    const std::vector<frenchdata::ListWord> words = frenchdata::ReadWordList(list, &unkeyed);
    // "fr" names its phoneme events right ("fr-fr" does not).
    const espeakphonemes::Transcriber espeak("fr", '_', ' ');
    if (!espeak.ok()) {
        std::fprintf(stderr, "french-data: espeak-ng's voice fr cannot be started\n");
        return 1;
    }
    const frenchdata::Transcribe transcribe = [&](const std::string& utf8, std::string* internal, std::string* why) {
        return frenchdata::EspeakToInternal(espeak.Phonemes(utf8), internal, why);
    };
    frenchdata::WordClasses classes;
    frenchdata::Classify classify;
    std::vector<frenchdata::ListWord> names;
    if (!aff.empty()) {
        if (!classes.Load(aff, dic, &error)) {
            std::fprintf(stderr, "french-data: %s: %s\n", argv[8], error.c_str());
            return 1;
        }
        classify = [&](const std::string& utf8) {
            const auto* c = classes.Find(utf8);
            return c ? frenchdata::CategoryOfForm(utf8, *c) : frenchdata::kOpenClassCategory;
        };
        std::string nameList;
        for (const std::string& n : classes.ProperNames())
            nameList += n + "\n";
        size_t unnamed = 0;
        names = frenchdata::ReadWordList(nameList, &unnamed);
    }
    // The hand-read names stand in the proper-name lexicon for the
    // dictionary's own.
    std::vector<frenchdata::ClosedWord> handNames;
    if (!frenchdata::ReadClosedClasses(nameText, &handNames, &error)) {
        std::fprintf(stderr, "french-data: names: %s\n", error.c_str());
        return 1;
    }
    std::string nameStatements;
    std::set<std::string> handKeys;
    for (const frenchdata::ClosedWord& n : handNames) {
        std::string key;
        frenchdata::WordKey(n.utf8, &key);
        if (n.transcription.empty() || !handKeys.insert(key).second) {
            std::fprintf(stderr, "french-data: names: %s needs one transcription\n", n.utf8.c_str());
            return 1;
        }
        nameStatements += "name " + f2s::ShowPhonemes(key) + " " + n.transcription + " " +
                          std::to_string(n.category) + "\n";
    }
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const frenchdata::ListWord& w) { return handKeys.count(w.key) > 0; }),
                names.end());
    base += "\n# proper names read by hand (data/names.txt)\n" + nameStatements;
    // The day-name table: the calendar words' phonetic forms, in their order.
    base += "\n# the day-name table (data/calendar.txt)\n";
    for (const frenchdata::ClosedWord& w : calendar) {
        std::string internal, why;
        if (!w.transcription.empty() ? !f2s::ParsePhonemes(w.transcription, &internal)
                                     : !transcribe(w.utf8, &internal, &why)) {
            std::fprintf(stderr, "french-data: calendar: no transcription of %s %s\n",
                         w.utf8.c_str(), why.c_str());
            return 1;
        }
        if (internal.size() > 11) {
            std::fprintf(stderr, "french-data: calendar: %s is too long for the day-name table\n",
                         w.utf8.c_str());
            return 1;
        }
        internal.insert(internal.begin(), static_cast<char>(internal.size()));
        internal.resize(12, '\0');
        base += "raw 4";
        for (const char ch : internal) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X",
                          static_cast<unsigned>(static_cast<unsigned char>(ch)));
            base += hex;
        }
        base += "\n";
    }
    // The fixed expressions' entries go before the other idiom entries of
    // their heads, the heads' entries alone after them.
    const std::string statements = moreBase + "\n" + homographs.statements;
    const frenchdata::ExpressionStatements fixed =
        frenchdata::MakeExpressionStatements(expressions, statements, closed, transcribe, classify);
    base += "\n# fixed expressions (data/expressions.txt)\n" + fixed.first + statements + fixed.last;
    // trop and beaucoup (category 70) are adverbs to every condition; only
    // the liaison records tell them from the others, for their p.
    // Rule 78's set 587 reads 68 for combien alone: trop and beaucoup stay out.
    base = frenchdata::WithCategoryLike(base, 70, {68, 69}, {587});
    // très, assez, moins, toujours (44) likewise for their s: the record of
    // the s adverbs before their word reads them without tout and bien.
    base = frenchdata::WithCategoryLike(base, 44, {69});
    // nous, vous, ils, elles (81) and on (83) are subject pronouns to every
    // condition; the liaison records take them apart for their s and n.
    base = frenchdata::WithCategoryLike(base, 81, {47});
    base = frenchdata::WithCategoryLike(base, 83, {47});
    // The -ons and -ez verb forms (6) and those ending in t (16) are
    // finite verbs to every condition; the liaison records read their s or t.
    base = frenchdata::WithCategoryLike(base, frenchdata::kVerbPlural12, {3});
    base = frenchdata::WithCategoryLike(base, frenchdata::kVerbFinalT, {3});
    // peut, doit, faut, vont read through the fixed expressions (5) are
    // words of category 12 to every condition; only the liaison records
    // tell them from it, for their t.
    base = frenchdata::WithCategoryLike(base, 5, {12});
    std::string description;
    frenchdata::DescriptionCounts counts;
    if (!frenchdata::MakeDescription(base, closed, words, transcribe, classify, names, &description, &counts,
                                     &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    // Verb forms that are also the feminine of an adjective (absente,
    // absentes: absent, absents is the adjective too, unlike port for
    // porte): without accents variant 0 reads them apart from their
    // participle twin.
    std::set<std::string> adjectiveVerbs;
    if (classify)
        for (const frenchdata::ListWord& w : words) {
            auto has = [&](const std::string& utf8, std::initializer_list<frenchdata::WordClass> ks) {
                const auto* c = classes.Find(utf8);
                for (const frenchdata::WordClass k : ks)
                    if (c != nullptr && std::find(c->begin(), c->end(), k) != c->end()) return true;
                return false;
            };
            using K = frenchdata::WordClass;
            const std::string& f = w.utf8;
            const bool plural = f.size() > 3 && f.compare(f.size() - 2, 2, "es") == 0;
            const bool singular = f.size() > 2 && f.back() == 'e';
            const std::string masculine = plural ? f.substr(0, f.size() - 2) + "s" : f.substr(0, f.size() - 1);
            if ((plural || singular) && has(f, {K::VerbFinite, K::VerbFinitePlural3}) &&
                has(f, {plural ? K::AdjectivePlural : K::AdjectiveSingular}) &&
                has(masculine, {plural ? K::AdjectivePlural : K::AdjectiveSingular}))
                adjectiveVerbs.insert(f2s::ShowPhonemes(w.key));
        }
    const std::string variantZero = frenchdata::VariantZeroDescription(
        frenchdata::WithVariantZeroRules(description, homographs), adjectiveVerbs);
    const std::string dir = argv[4];
    std::ofstream(dir + "/french-data.txt", std::ios::binary | std::ios::trunc) << description;
    // The default variant's files (a*.rdm) and those of variant 0 (n*.rdm,
    // the analysis's option p).
    std::ofstream(dir + "/french-data-0.txt", std::ios::binary | std::ios::trunc)
        << variantZero;
    if (!frdata::WriteFrenchData(description, dir, 'a', &error) ||
        !frdata::WriteFrenchData(variantZero, dir, 'n', &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    std::printf("french-data: %zu closed-class and %zu open-class words; left out %zu list words without a "
                "key and %zu without a transcription, e.g.:\n",
                counts.closed, counts.open, unkeyed, counts.untranscribed);
    for (const std::string& r : counts.reasons)
        std::printf("  %s\n", r.c_str());
    std::printf("french-data: %zu homographs read by %zu disambiguation rules; %zu fixed expressions, left out "
                "%zu:\n",
                homographs.homographs, homographs.rules, fixed.made, fixed.misses.size());
    for (const std::string& m : fixed.misses)
        std::printf("  %s\n", m.c_str());
    if (classify) {
        std::printf("french-data: %zu open-class words classed by the hunspell dictionary, %zu proper names\n",
                    counts.classified, counts.names);
        const frenchdata::SampleScore score = frenchdata::ScoreSample(sample, classify);
        std::printf("french-data: categories right on %zu of %zu hand-checked held-out words\n", score.right,
                    score.total);
        for (const std::string& m : score.misses)
            std::printf("  %s\n", m.c_str());
    }
    return 0;
}
