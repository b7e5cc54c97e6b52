// german-prosody: fits the German phrasing and prosody tables at build time.
//   german-prosody OUT-DIR [--max-sentences N] CATALOGUE...
// takes the sentences of the German message catalogues (.mo, of the
// packages the build names), has libespeak-ng's German voice say each, and fits the
// phrase and accent trees (110 and 302 nodes), the duration tree (79) and
// the pitch tree (6,841) on nine sentences in ten; the tenth are held out
// and the tables' errors on them against espeak-ng are printed and written
// to OUT-DIR/prosody-figures.txt (the "ending" line: a held-out
// sentence's last syllable against its last accent, in Hz, espeak-ng's
// and the tables', for statements and questions). The tables go to OUT-DIR as
// PhraseTree.txt, AccentTree.txt, DurationTree.txt and PitchTree.txt.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "EspeakRendering.h"
#include "FormFrequencies.h"
#include "ProsodySentences.h"
#include "ProsodyTeacher.h"
#include "TreeFitting.h"

namespace {

using namespace germanwords;

// Turns sentences into labelled samples, fits four trees on them and scores those trees on
// sentences kept apart. Rendering and teaching come first and give each word a phrase and an
// accent label. The class trees learn these labels from word windows, while the duration and pitch
// trees learn from sentences laid out with the same labels. Scoring then lays out each held-out
// sentence twice, once with the teacher's labels and once with the predicted ones. The tables and
// figures are written last, and a table that could not be written makes the exit code 1 only after
// the figures are out.
constexpr size_t kHeldOutEvery = 10;
constexpr int kAccentClasses = 13, kPhraseClasses = 11;

struct Set {
    std::vector<TeacherSentence> sentences;
};

// Writes head, then one row a line with single blanks between values, so {1, 2, 3} becomes "1 2
// 3". A file that cannot be opened leaves the stream failed, and the result is then false.
template <typename Rows> bool WriteTable(const std::string& path, const std::string& head, const Rows& rows) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) out << (i ? " " : "") << r[i];
        out << "\n";
    }
    return static_cast<bool>(out);
}

// Gives one label for each feature row, in the same order, so result w belongs to word w of the
// sentence the rows came from.
std::vector<int> Predict(const std::vector<std::array<int32_t, 6>>& tree,
                         const std::vector<std::array<int32_t, dpar::kFeatures>>& f) {
    std::vector<int> out;
    for (const auto& x : f) out.push_back(WalkClassTree(tree, x.data()));
    return out;
}

// Holds running sums, which become means only when the figures are printed. Durations are divided
// by phones and pitch by points, which grows by three for each voiced syllable. The flat sums are
// the error of always answering with the training mean, the baseline the trees have to beat.
struct Errors {
    double durAbs = 0, durSq = 0, flatAbs = 0;
    size_t phones = 0;
    double f0Abs = 0, f0Sq = 0, f0FlatAbs = 0;
    size_t points = 0;
    size_t sentences = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Index of the first catalogue: 2 normally, 4 when the option and its number come before it.
    // The option is recognised only directly after OUT-DIR.
    int first = 2;
    size_t maxSentences = 0;
    if (argc >= 4 && std::string(argv[2]) == "--max-sentences") {
        // Text that is not a number gives 0, which means no limit.
        maxSentences = static_cast<size_t>(std::strtoul(argv[3], nullptr, 10));
        first = 4;
    }
    if (argc <= first) {
        std::cerr << "usage: german-prosody OUT-DIR [--max-sentences N] CATALOGUE...\n";
        return 2;
    }
    std::vector<std::string> translations;
    std::string error;
    if (!rudata::CatalogueTranslations({argv + first, argv + argc}, &translations, &error)) {
        std::cerr << "german-prosody: " << error << "\n";
        return 1;
    }
    std::vector<std::string> sentences = CatalogueSentences(translations);
    if (maxSentences > 0 && sentences.size() > maxSentences) {
        // an even spread over the sorted set
        std::vector<std::string> some;
        // Multiplying before dividing spreads the picks: 4 out of 10 sentences takes indices 0, 2,
        // 5 and 7. As there are more sentences than picks, no index comes twice.
        for (size_t i = 0; i < maxSentences; ++i) some.push_back(sentences[i * sentences.size() / maxSentences]);
        sentences.swap(some);
    }
    const EspeakRendering espeak;
    const std::unique_ptr<dpro::ProsodyCoder> coder = dpro::NewProsodyCoder();
    if (!espeak.ok() || !coder) {
        std::cerr << "german-prosody: espeak-ng has no German voice\n";
        return 1;
    }
    Set train, held;
    size_t questions = 0, refused = 0;
    for (size_t i = 0; i < sentences.size(); ++i) {
        const std::vector<SentenceWord> words = SentenceWords(sentences[i]);
        Rendering r;
        TeacherSentence t;
        // The order matters: TeachSentence reads the rendering that Render has just filled, and is
        // skipped when Render fails.
        if (!espeak.Render(sentences[i], words.size(), r) || !TeachSentence(words, r, t)) {
            ++refused;
            continue;
        }
        // The question flag is read before t is moved away. The split goes by position in the
        // corpus, not by the number accepted, so indices 9, 19, 29 are held out, and a refused
        // sentence at 9 is not replaced by its neighbour.
        questions += t.question ? 1 : 0;
        (i % kHeldOutEvery == kHeldOutEvery - 1 ? held : train).sentences.push_back(std::move(t));
    }
    // Fewer than ten sentences can never reach index 9, so such a corpus also ends here.
    if (train.sentences.empty() || held.sentences.empty()) {
        std::cerr << "german-prosody: no sentences in the " << argc - first << " catalogues\n";
        return 1;
    }

    // phrase and accent trees over the words
    std::vector<std::array<int32_t, dpar::kFeatures>> wf;
    std::vector<int> phraseLabels, accentLabels;
    // Windows are built a sentence at a time, so none reaches into a neighbouring sentence.
    // Features and labels are appended in the same word order, because row n of wf must match
    // label n.
    for (const TeacherSentence& t : train.sentences) {
        std::vector<SentenceWord> words;
        for (const TeacherWord& w : t.words) words.push_back(w.word);
        for (const auto& f : WindowFeatures(words)) wf.push_back(f);
        for (const TeacherWord& w : t.words) {
            phraseLabels.push_back(w.phrase);
            accentLabels.push_back(w.accent);
        }
    }
    // TreeData gets pointers into wf, not copies. They are taken only once wf is complete, as a
    // later push_back could move the rows and leave the pointers dangling.
    TreeData wd{dpar::kFeatures, {}};
    for (const auto& f : wf) wd.x.push_back(f.data());
    size_t padPhrase = 0, padAccent = 0, padDuration = 0, padPitch = 0;
    const auto phraseTree = FitClassTree(wd, phraseLabels, kPhraseClasses, 110, 1, &padPhrase);
    const auto accentTree = FitClassTree(wd, accentLabels, kAccentClasses, 302, 1, &padAccent);

    // duration and pitch trees over espeak-ng's own accents and boundaries
    std::vector<std::array<int32_t, dpro::kDurationFeatures>> pf;
    std::vector<std::vector<double>> durations;
    std::vector<dpro::Encoded> sf;
    std::vector<std::vector<double>> pitches;
    size_t unlaid = 0;
    for (const TeacherSentence& t : train.sentences) {
        std::vector<int> phrase, accent;
        for (const TeacherWord& w : t.words) {
            phrase.push_back(w.phrase);
            accent.push_back(w.accent);
        }
        LaidSentence laid;
        // A sentence that cannot be laid out gives no duration or pitch samples, though its words
        // have already served the class trees.
        if (!LaySentence(*coder, t, phrase, accent, laid)) {
            ++unlaid;
            continue;
        }
        for (const PhoneSample& p : laid.phones) {
            pf.push_back(p.features);
            durations.push_back({p.duration});
        }
        for (const SyllableSample& s : laid.syllables) {
            // Only voiced syllables teach pitch; the check stands before both push_backs so that
            // sf and pitches stay the same length.
            if (!s.voiced) continue;
            sf.push_back(s.features);
            pitches.push_back({s.f0.begin(), s.f0.end()});
        }
    }
    TreeData pd{dpro::kDurationFeatures, {}}, sd{dpro::kPitchFeatures, {}};
    for (const auto& f : pf) pd.x.push_back(f.data());
    for (const auto& f : sf) sd.x.push_back(f.data());
    // The sizes fit the tables' node counts: 2 x 39 + 1 = 79 for durations and 2 x 3,420 + 1 =
    // 6,841 for pitch.
    const auto durationTree = FitRegressionTree(pd, durations, 39, 10, 10, 400, &padDuration);
    const auto pitchTree = FitRegressionTree(sd, pitches, 3420, 3, 50, 300, &padPitch);

    // held out: the trees against espeak-ng, with espeak-ng's accents and
    // with the trees' own
    double meanDuration = 0, meanPitch = 0;
    for (const auto& d : durations) meanDuration += d[0];
    meanDuration /= static_cast<double>(durations.size());
    // The flat pitch guess is the mean of the value at index 2 alone, although it is later
    // compared with the values at 1, 2 and 3.
    for (const auto& p : pitches) meanPitch += p[2];
    meanPitch /= static_cast<double>(pitches.size());
    Errors given, own;
    size_t words = 0, phraseRight = 0, accentRight = 0;
    std::vector<double> spoken; // the pitch the tables give, for its median
    // a sentence's last syllable against its last accent, question or not:
    // espeak-ng's rise or fall and the tables'
    struct Ending {
        double measured = 0, predicted = 0;
        size_t n = 0;
    };
    // Index 0 collects statements and index 1 questions.
    std::array<Ending, 2> endings{};
    for (const TeacherSentence& t : held.sentences) {
        std::vector<SentenceWord> ws;
        std::vector<int> phrase, accent;
        for (const TeacherWord& w : t.words) {
            ws.push_back(w.word);
            phrase.push_back(w.phrase);
            accent.push_back(w.accent);
        }
        const auto f = WindowFeatures(ws);
        const std::vector<int> pp = Predict(phraseTree, f), pa = Predict(accentTree, f);
        for (size_t w = 0; w < t.words.size(); ++w) {
            ++words;
            phraseRight += pp[w] == phrase[w] ? 1 : 0;
            accentRight += pa[w] == accent[w] ? 1 : 0;
        }
        // The first pass uses the teacher's labels and so measures the duration and pitch trees
        // alone. The second uses the predicted labels and so also carries the mistakes of the
        // class trees.
        for (Errors* e : {&given, &own}) {
            LaidSentence laid;
            if (!LaySentence(*coder, t, e == &given ? phrase : pp, e == &given ? accent : pa, laid)) continue;
            ++e->sentences;
            for (const PhoneSample& p : laid.phones) {
                // A leaf's fitted values start at index 4; a duration leaf has one, a pitch leaf
                // several, hence the 4 + k below.
                const double d = WalkRegressionTree(durationTree, p.features.data())[4];
                e->durAbs += std::fabs(d - p.duration);
                e->durSq += (d - p.duration) * (d - p.duration);
                e->flatAbs += std::fabs(meanDuration - p.duration);
                ++e->phones;
            }
            // Endings are taken in the own pass only, so a sentence counts once and is judged with
            // the labels the tables would give it.
            if (e == &own) {
                // the last syllable with an accent of 40 or more, and the last syllable
                int accented = -1;
                const dpro::ProsodySentence& y = *laid.sentence;
                for (int k = 0; k < y.count; ++k)
                    if (y.at(k).accent >= 40) accented = k;
                const auto& l = laid.syllables.back();
                // An accent on the last syllable leaves nothing after it to compare, and both
                // syllables must be voiced because their measured pitch is used.
                if (accented >= 0 && accented + 1 < y.count && l.voiced &&
                    laid.syllables[static_cast<size_t>(accented)].voiced) {
                    const auto& a = laid.syllables[static_cast<size_t>(accented)];
                    const auto& pl = WalkRegressionTree(pitchTree, l.features.data());
                    const auto& pa = WalkRegressionTree(pitchTree, a.features.data());
                    Ending& en = endings[t.question ? 1 : 0];
                    // Late pitch of the last syllable minus middle pitch of the accented one: 90
                    // against 120 Hz gives -30, a fall, while a rise is positive. The prediction
                    // takes the same two positions from the leaves, so the two sums can be
                    // compared.
                    en.measured += l.f0[3] - a.f0[2];
                    en.predicted += pl[4 + 3] - pa[4 + 2];
                    ++en.n;
                }
            }
            for (const SyllableSample& s : laid.syllables) {
                const auto& leaf = WalkRegressionTree(pitchTree, s.features.data());
                // Stands before the voicing check, so the median covers what the tables give for
                // unvoiced syllables too.
                if (e == &own) spoken.push_back(leaf[4 + 2]);
                if (!s.voiced) continue;
                for (size_t k : {1u, 2u, 3u}) {
                    const double g = leaf[4 + k] - s.f0[k];
                    e->f0Abs += std::fabs(g);
                    e->f0Sq += g * g;
                    e->f0FlatAbs += std::fabs(meanPitch - s.f0[k]);
                    ++e->points;
                }
            }
        }
    }
    std::sort(spoken.begin(), spoken.end());
    // With an even count this is the upper of the two middle values: index 2 of 4.
    const double median = spoken.empty() ? 0 : spoken[spoken.size() / 2];

    const std::string dir = argv[1];
    const std::string head =
        "# Fitted by german-prosody on libespeak-ng's German renderings of the sentences of the\n"
        "# German message catalogues Debian packages install (see NOTICE).\n";
    // The chain stops at the first table that fails, so later ones are then not written.
    bool ok = WriteTable(dir + "/PhraseTree.txt", head, phraseTree) &&
              WriteTable(dir + "/AccentTree.txt", head, accentTree) &&
              WriteTable(dir + "/DurationTree.txt", head, durationTree) &&
              WriteTable(dir + "/PitchTree.txt", head, pitchTree);
    auto per = [](double sum, size_t n) { return n ? sum / static_cast<double>(n) : 0.0; };
    std::ostringstream fig;
    fig.setf(std::ios::fixed);
    fig.precision(1);
    // The prosody figures test finds a value by its line's first word and the name before it, as
    // in "held-out duration-mae-ms". Three lines start with "held-out", so a name must not occur
    // in two of them, or the later value would replace the earlier.
    fig << "corpus sentences " << sentences.size() << " said " << train.sentences.size() + held.sentences.size()
        << " refused " << refused << " questions " << questions << " train " << train.sentences.size()
        << " held-out " << held.sentences.size() << " unlaid " << unlaid << "\n"
        << "samples words " << wf.size() << " phones " << pf.size() << " syllables " << sf.size() << "\n"
        << "padding phrase " << padPhrase << " accent " << padAccent << " duration " << padDuration << " pitch "
        << padPitch << "\n"
        << "held-out words " << words << " phrase-right " << 100.0 * per(static_cast<double>(phraseRight), words)
        << " accent-right " << 100.0 * per(static_cast<double>(accentRight), words) << "\n"
        << "held-out duration-mae-ms " << per(given.durAbs, given.phones) << " duration-rmse-ms "
        << std::sqrt(per(given.durSq, given.phones)) << " own-accents-mae-ms " << per(own.durAbs, own.phones)
        << " flat-mae-ms " << per(given.flatAbs, given.phones) << " phones " << given.phones << "\n"
        << "held-out f0-mae-hz " << per(given.f0Abs, given.points) << " f0-rmse-hz "
        << std::sqrt(per(given.f0Sq, given.points)) << " own-accents-mae-hz " << per(own.f0Abs, own.points)
        << " flat-mae-hz " << per(given.f0FlatAbs, given.points) << " points " << given.points << "\n"
        << "ending statement-hz " << per(endings[0].measured, endings[0].n) << " statement-tables-hz "
        << per(endings[0].predicted, endings[0].n) << " question-hz " << per(endings[1].measured, endings[1].n)
        << " question-tables-hz " << per(endings[1].predicted, endings[1].n) << " statements " << endings[0].n
        << " questions " << endings[1].n << "\n"
        << "tables pitch-median-hz " << median << " mean-duration-ms " << meanDuration << "\n";
    std::ofstream(dir + "/prosody-figures.txt", std::ios::binary) << fig.str();
    std::cout << "german-prosody: " << fig.str();
    if (!ok) {
        std::cerr << "german-prosody: cannot write the tables into " << dir << "\n";
        return 1;
    }
    return 0;
}
