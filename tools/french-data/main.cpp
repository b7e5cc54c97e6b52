// french-data: the French analysis data made at build time from the
// Debian word list wfrench and espeak-ng's French transcriptions, through
// the file2sp data writer (tools/make-french-data):
//   french-data WORDLIST CLOSED-CLASSES BASE OUTDIR [WORDS [STATEMENTS]]
// (WORDS: more words in the closed classes' form, the analysis's internal
// spellings; STATEMENTS: more of the base's, the fixed expressions) writes OUTDIR/french-data.txt (the description) and the five files
// OUTDIR/a*.rdm, and says how many words it took and left out.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "EspeakPhones.h"
#include "espeakphonemes/Transcriber.h"
#include "FrenchDataWriter.h"
#include "FrenchDescription.h"
#include "FrenchWords.h"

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
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr, "usage: french-data WORDLIST CLOSED-CLASSES BASE OUTDIR [WORDS [STATEMENTS]]\n");
        return 2;
    }
    std::string list, closedText, base, moreWords, moreBase, error;
    std::vector<std::pair<const char*, std::string*>> inputs = {
        {argv[1], &list}, {argv[2], &closedText}, {argv[3], &base}};
    if (argc > 5) inputs.push_back({argv[5], &moreWords});
    if (argc > 6) inputs.push_back({argv[6], &moreBase});
    for (const auto& [path, text] : inputs)
        if (!ReadAll(path, text)) {
            std::fprintf(stderr, "french-data: cannot read %s\n", path);
            return 1;
        }
    closedText += "\n" + moreWords;
    base += "\n" + moreBase;
    std::vector<frenchdata::ClosedWord> closed;
    if (!frenchdata::ReadClosedClasses(closedText, &closed, &error)) {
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
    std::string description;
    frenchdata::DescriptionCounts counts;
    if (!frenchdata::MakeDescription(base, closed, words, transcribe, &description, &counts, &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    const std::string dir = argv[4];
    std::ofstream(dir + "/french-data.txt", std::ios::binary | std::ios::trunc) << description;
    if (!frdata::WriteFrenchData(description, dir, 'a', &error)) {
        std::fprintf(stderr, "french-data: %s\n", error.c_str());
        return 1;
    }
    std::printf("french-data: %zu closed-class and %zu open-class words; left out %zu list words without a "
                "key and %zu without a transcription, e.g.:\n",
                counts.closed, counts.open, unkeyed, counts.untranscribed);
    for (const std::string& r : counts.reasons)
        std::printf("  %s\n", r.c_str());
    return 0;
}
