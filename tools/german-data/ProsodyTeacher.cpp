// The trees' targets from espeak-ng's renderings (see ProsodyTeacher.h).
#include "ProsodyTeacher.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "EspeakPhones.h"
#include "dpro/WordCutter.h"

namespace germanwords {

namespace {

// Turns a spoken rendering into training targets for phrasing, accent, duration and pitch.
// TeachSentence aligns the rendering's phones with the engine's codes, derives boundaries and
// accents, and measures F0 through PitchProbe. WindowFeatures makes the phrasing inputs from the
// words alone. LaySentence takes a taught sentence with one phrase code and one accent code per
// word, cuts it into syllables and pairs their features with the measured lengths and F0. It
// relies on the F0 list being sorted by time, as TeachSentence leaves it.
constexpr int kWindow = 21, kCurrent = 10;
// These must match the order of the phrasing task's punctuation table, since SentenceWord::punct
// holds an index into it.
constexpr int kPunctFull = 0, kPunctComma = 1, kPunctQuestion = 2, kPunctSemicolon = 3, kPunctColon = 4,
              kPunctExclamation = 5;
// Indexes into the boundary symbols, which LaySentence looks up; 0 means no boundary.
constexpr int kPhraseNone = 0, kPhraseMinor = 1, kPhraseComma = 3, kPhraseFull = 4;
// Indexes into the accent codes, looked up by LaySentence.
constexpr int kAccentNone = 0, kAccentSecondary = 2, kAccentMain = 6, kAccentNuclear = 9;
// Word classes as WordClassOf returns them. The first marks a question by one of its opening
// words, the second allows a minor boundary before the word.
constexpr int kClassH = 20, kClassK = 30;
constexpr size_t kMinorAfter = 3; // words since the last boundary before a conjunction takes "/"

// F0 by normalised autocorrelation over 30 ms of the audio decimated by
// four (lags for 65 to 200 Hz, the teacher's range; the shortest lag near
// the best one, as the voices' pitch-mark finder does), at the times asked only; 0 where the
// frame is quiet or not periodic.
constexpr int kDecimate = 4;
constexpr double kVoicing = 0.5;
// espeak-ng's German voice speaks within these; outside is an octave slip
constexpr int kLowHz = 65, kHighHz = 200;

struct PitchProbe {
    std::vector<float> d; // decimated
    int rate = 0;         // of d
    double floorRms = 0;

    // Averaging each group of four samples also damps the high frequencies that would otherwise
    // fold into the slower signal. The sum is written out for a kDecimate of 4, so the two must
    // change together.
    explicit PitchProbe(const Rendering& r) {
        rate = r.rate / kDecimate;
        d.resize(r.pcm.size() / kDecimate);
        float peak = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            d[i] = (r.pcm[4 * i] + r.pcm[4 * i + 1] + r.pcm[4 * i + 2] + r.pcm[4 * i + 3]) / 4;
            peak = std::max(peak, std::abs(d[i]));
        }
        // Frames below two percent of the loudest averaged sample count as quiet.
        floorRms = 0.02 * peak;
    }

    double at(double ms) const {
        if (rate <= 0) return 0;
        const int n = static_cast<int>(d.size());
        // For audio at 22050 Hz the decimated rate is 5512, which gives a window of 165 samples
        // and lags from 27 to 84.
        const int win = rate * 3 / 100, minLag = rate / kHighHz, maxLag = rate / kLowHz;
        const int a = static_cast<int>(ms * rate / 1000) - win / 2;
        // The lag loop goes one beyond `maxLag`, so the last sample read is at a + win + maxLag,
        // which must lie inside the data. Times too near either end give 0.
        if (a < 0 || a + win + maxLag >= n) return 0;
        double e = 0;
        for (int i = a; i < a + win; ++i) e += static_cast<double>(d[static_cast<size_t>(i)]) * d[static_cast<size_t>(i)];
        if (std::sqrt(e / win) < floorRms) return 0;
        // Scratch space kept between calls to save allocations, one per thread so that threads do
        // not share it.
        thread_local std::vector<double> corr;
        corr.assign(static_cast<size_t>(maxLag + 2), 0.0);
        double best = 0;
        // The extra lag serves only as right-hand neighbour in the peak test, so it is left out of
        // `best`.
        for (int lag = minLag; lag <= maxLag + 1; ++lag) {
            double r = 0, e2 = 0;
            for (int i = a; i < a + win; ++i) {
                const double u = d[static_cast<size_t>(i)], v = d[static_cast<size_t>(i + lag)];
                r += u * v;
                e2 += v * v;
            }
            // Dividing by the energy of both stretches makes the value independent of loudness, at
            // most 1 for a perfect repeat.
            corr[static_cast<size_t>(lag)] = e > 0 && e2 > 0 ? r / std::sqrt(e * e2) : 0;
            if (lag <= maxLag) best = std::max(best, corr[static_cast<size_t>(lag)]);
        }
        if (best < kVoicing) return 0;
        // A signal that repeats after 40 samples also repeats after 80, so the shortest peak
        // within 90 percent of the best is taken. At a rate of 5512 that gives about 138 Hz
        // instead of 69. The loop starts one above `minLag` because it looks at the lag before.
        for (int lag = minLag + 1; lag <= maxLag; ++lag) {
            const double c = corr[static_cast<size_t>(lag)];
            if (c >= 0.9 * best && c >= corr[static_cast<size_t>(lag - 1)] && c >= corr[static_cast<size_t>(lag + 1)]) {
                // the peak between the lags, for a finer period
                const double l = corr[static_cast<size_t>(lag - 1)], m = c, h = corr[static_cast<size_t>(lag + 1)];
                // Fits a parabola through the three values. With 0.8, 0.9 and 0.85, `den` is -0.15
                // and `off` about 0.17, so the peak moves towards the higher neighbour. Three
                // equal values give 0 and leave the lag unchanged.
                const double den = l - 2 * m + h;
                const double off = den < 0 ? 0.5 * (l - h) / den : 0;
                return static_cast<double>(rate) / (lag + off);
            }
        }
        return 0;
    }
};

// Whether F0 was measured within 10 ms of `ms`.
bool F0Measured(const std::vector<std::pair<double, double>>& f0, double ms) {
    // The search needs `f0` sorted by time. Stored measures are above 0 Hz, so the 0.0 places the
    // search key before any measure taken at the same moment.
    const auto lo = std::lower_bound(f0.begin(), f0.end(), std::make_pair(ms - 10.0, 0.0));
    return lo != f0.end() && lo->first <= ms + 10.0;
}

// F0 at `ms`: the mean of the measures within 10 ms, else the line
// between the nearest ones around it.
double F0At(const std::vector<std::pair<double, double>>& f0, double ms) {
    if (f0.empty()) return 0;
    const auto lo = std::lower_bound(f0.begin(), f0.end(), std::make_pair(ms - 10.0, 0.0));
    double sum = 0;
    int n = 0;
    for (auto it = lo; it != f0.end() && it->first <= ms + 10.0; ++it) {
        sum += it->second;
        ++n;
    }
    if (n > 0) return sum / n;
    const auto after = std::lower_bound(f0.begin(), f0.end(), std::make_pair(ms, 0.0));
    // Before the first measure and after the last, the nearest value is held rather than extended
    // along a slope.
    if (after == f0.begin()) return after->second;
    if (after == f0.end()) return f0.back().second;
    const auto before = after - 1;
    // With 100 Hz at 0 ms and 120 Hz at 40 ms, 20 ms gives 110 Hz. `before` lies strictly earlier
    // than `ms`, so the divisor is not zero.
    const double w = (ms - before->first) / (after->first - before->first);
    return before->second + w * (after->second - before->second);
}

} // namespace

// Returns false when the word counts differ, a word's phones cannot be mapped, or the codes and
// phones do not line up. `out` may then hold some of the words and should not be used.
bool TeachSentence(const std::vector<SentenceWord>& words, const Rendering& r, TeacherSentence& out) {
    out = TeacherSentence{};
    if (words.size() != r.words.size()) return false;
    for (size_t w = 0; w < words.size(); ++w) {
        TeacherWord tw;
        tw.word = words[w];
        std::vector<std::string> tokens;
        for (const RenderedPhone& p : r.words[w].phones) tokens.push_back(p.name);
        if (!MapEspeakPhones(tokens, tw.form)) return false;
        const std::vector<std::string> codes = CodesOf(tw.form);
        // the codes each token gives: the growth of a prefix's mapping
        size_t done = 0;
        double carry = 0; // a glottal onset's length goes to its vowel
        // The mapping does not say which token gave which code, so each longer prefix is mapped
        // again and the growth in codes is credited to the newest token. The count is capped at
        // the word's full number of codes.
        for (size_t k = 0; k < tokens.size(); ++k) {
            std::string prefix;
            MapEspeakPhones(std::vector<std::string>(tokens.begin(), tokens.begin() + static_cast<long>(k + 1)),
                            prefix);
            const size_t now = std::min(CodesOf(prefix).size(), codes.size());
            const RenderedPhone& p = r.words[w].phones[k];
            // A token that adds no code still takes time. One with ";" lengthens the phone before
            // it, and otherwise its length waits in `carry` for the next phone.
            if (now <= done) {
                if (!tw.phones.empty() && (p.name == ";" || p.name.find(';') != std::string::npos))
                    tw.phones.back().length += p.length;
                else
                    carry += p.length;
                continue;
            }
            // A token that gives several codes is shared evenly: 90 ms over two codes makes 45 ms
            // each.
            const double part = p.length / static_cast<double>(now - done);
            for (size_t c = done; c < now; ++c) {
                // The first code also takes the carried length and starts that much earlier, so
                // its end stays put. With 30 ms carried, a phone at 100 ms lasting 80 becomes one
                // at 70 ms lasting 110.
                const double start = p.start + part * static_cast<double>(c - done) - (c == done ? carry : 0);
                tw.phones.push_back({codes[c], start, part + (c == done ? carry : 0)});
            }
            carry = 0;
            done = now;
        }
        // Every code must have received a length, because LaySentence later pairs the two lists
        // one to one.
        if (tw.phones.size() != codes.size()) return false;
        bool main = false, secondary = false;
        for (const std::string& t : tokens) {
            // The stress mark is the token's first character: an apostrophe for main stress, a
            // comma for secondary. Main wins if a word has both.
            main = main || (!t.empty() && t[0] == '\'');
            secondary = secondary || (!t.empty() && t[0] == ',');
        }
        tw.accent = main ? kAccentMain : secondary ? kAccentSecondary : kAccentNone;
        out.words.push_back(std::move(tw));
    }
    // boundaries and the nuclear accent of each phrase
    size_t since = 0;
    // Index of the latest word with main stress in the current phrase, or -1 while there is none.
    int lastMain = -1;
    for (size_t w = 0; w < out.words.size(); ++w) {
        TeacherWord& tw = out.words[w];
        const int p = tw.word.punct;
        if (p == kPunctQuestion) out.question = true;
        if (tw.accent == kAccentMain) lastMain = static_cast<int>(w);
        ++since;
        // The last word gets the full boundary whatever mark it has. Testing this first also keeps
        // the look at the next word below inside the list.
        if (w + 1 == out.words.size() || p == kPunctFull || p == kPunctQuestion || p == kPunctExclamation)
            tw.phrase = kPhraseFull;
        else if (p == kPunctComma || p == kPunctSemicolon || p == kPunctColon)
            tw.phrase = kPhraseComma;
        else if (out.words[w + 1].word.wordClass == kClassK && since >= kMinorAfter)
            tw.phrase = kPhraseMinor;
        else
            tw.phrase = kPhraseNone;
        if (tw.phrase != kPhraseNone) {
            // The last main accent before a boundary becomes the nuclear one, minor boundaries
            // included. A phrase without main stress gets none.
            if (lastMain >= 0) out.words[static_cast<size_t>(lastMain)].accent = kAccentNuclear;
            lastMain = -1;
            since = 0;
        }
    }
    // F0 every 10 ms through each phone and at its edges
    const PitchProbe probe(r);
    for (const TeacherWord& tw : out.words)
        for (const TeacherPhone& p : tw.phones) {
            // A 40 ms phone is probed at 5, 15, 25 and 35 ms. One of 9 ms or less is probed only
            // at its middle, by the call after the loop.
            for (double ms = p.start + 5; ms < p.start + p.length - 4; ms += 10) {
                const double hz = probe.at(ms);
                if (hz > 0) out.f0.emplace_back(ms, hz);
            }
            const double hz = probe.at(p.start + p.length / 2);
            if (hz > 0) out.f0.emplace_back(p.start + p.length / 2, hz);
        }
    // The middle measures were added after later ones, and both the median scan and the searches
    // by time need time order.
    std::sort(out.f0.begin(), out.f0.end());
    // a measure far from the median of those within 40 ms is an octave slip
    std::vector<std::pair<double, double>> kept;
    // The second scan starts at the measure itself, so `near` is not empty even for a lone one.
    // Survivors go to a separate list, so a rejected measure still counts in its neighbours'
    // medians.
    for (size_t i = 0; i < out.f0.size(); ++i) {
        std::vector<double> near;
        for (size_t j = i; j-- > 0 && out.f0[i].first - out.f0[j].first <= 40;) near.push_back(out.f0[j].second);
        for (size_t j = i; j < out.f0.size() && out.f0[j].first - out.f0[i].first <= 40; ++j)
            near.push_back(out.f0[j].second);
        std::nth_element(near.begin(), near.begin() + static_cast<long>(near.size() / 2), near.end());
        const double median = near[near.size() / 2];
        // Around a median of 120 Hz, values from 96 to 144 Hz stay and a slip to 60 Hz goes.
        if (std::fabs(out.f0[i].second - median) <= 0.2 * median) kept.push_back(out.f0[i]);
    }
    out.f0.swap(kept);
    return true;
}

std::vector<std::array<int32_t, dpar::kFeatures>> WindowFeatures(const std::vector<SentenceWord>& words) {
    const int n = static_cast<int>(words.size());
    std::vector<int> cls(words.size()), punct(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        cls[i] = words[i].wordClass;
        // A question mark is presented as a full stop, so these features do not tell the two
        // apart.
        punct[i] = words[i].punct == kPunctQuestion ? kPunctFull : words[i].punct;
    }
    std::vector<std::array<int32_t, dpar::kFeatures>> out(words.size());
    for (int i = 0; i < n; ++i) {
        auto& f = out[static_cast<size_t>(i)];
        for (int k = 0; k < kWindow; ++k) {
            // The word itself sits in slot 10, with ten words on either side. For the first word,
            // slots 0 to 9 lie outside the sentence and keep -1, and slot 20 is the eleventh word.
            const int w = i - kCurrent + k;
            int32_t c = -1, p = -1;
            if (w >= 0 && w < n) {
                c = cls[static_cast<size_t>(w)];
                p = punct[static_cast<size_t>(w)];
                // the window's last slot keeps the last mark of the rest
                if (k == kWindow - 1)
                    for (int v = w; v < n; ++v)
                        if (punct[static_cast<size_t>(v)] >= 0) p = punct[static_cast<size_t>(v)];
            }
            // Class and mark alternate, so the 21 slots fill 42 features.
            f[static_cast<size_t>(2 * k)] = c;
            f[static_cast<size_t>(2 * k + 1)] = p;
        }
    }
    return out;
}

// `phrase` and `accent` need an entry for every word of `t`. They are passed separately, so codes
// other than the taught ones can be laid over the same phones. On false, `out` may be partly
// filled.
bool LaySentence(const dpro::ProsodyCoder& coder, const TeacherSentence& t, const std::vector<int>& phrase,
                 const std::vector<int>& accent, LaidSentence& out) {
    out.sentence = std::make_unique<dpro::ProsodySentence>();
    out.phones.clear();
    out.syllables.clear();
    dpro::ProsodySentence& y = *out.sentence;
    bool full = false;
    // The callback records that the sentence did not fit and empties it, and the function then
    // returns false.
    dpro::WordCutter cutter(*coder.inventory, y, [&] { full = true; y.count = 0; });
    bool wh = false;
    // The first two words are checked, so a question word may also come second, as after a
    // preposition.
    for (size_t w = 0; w < t.words.size() && w < 2; ++w) wh = wh || t.words[w].word.wordClass == kClassH;
    const std::string type = !t.question ? "." : wh ? "%" : "?";
    // each syllable phoneme's teacher phone, in order
    std::vector<const TeacherPhone*> order;
    for (size_t w = 0; w < t.words.size(); ++w) {
        // A code outside the table falls back to entry 0.
        const int a = accent[w] >= 0 && accent[w] < static_cast<int>(dpar::kAccentCodes.size()) ? accent[w] : 0;
        cutter.setAccent(dpar::kAccentCodes[static_cast<size_t>(a)]);
        const int before = y.count;
        cutter.addWord(t.words[w].form);
        int got = 0;
        for (int s = before; s < y.count; ++s) got += y.at(s).count;
        // The cutter must produce as many phonemes as the teacher gave for this word, or every
        // later pairing would shift.
        if (got != static_cast<int>(t.words[w].phones.size())) return false;
        for (const TeacherPhone& p : t.words[w].phones) order.push_back(&p);
        const int pc = phrase[w] >= 0 && phrase[w] < static_cast<int>(dpar::kBoundarySymbols.size()) ? phrase[w] : 0;
        std::string b = pc == 0 ? "" : dpar::kBoundarySymbols[static_cast<size_t>(pc)];
        // A full boundary takes the sentence's type, so a question with a question word gets "%"
        // and other questions "?".
        if (b == ".") b = type;
        if (!b.empty() && y.count > 0) y.at(y.count - 1).setBoundary(b);
    }
    if (full || y.count == 0) return false;
    dpro::CloseSentence(y);
    // Pauses are set on all syllables before the first features are computed.
    for (int s = 0; s < y.count; ++s) y.at(s).pause = dpro::PauseAfter(y.at(s).after());
    size_t at = 0;
    for (int s = 0; s < y.count; ++s) {
        dpro::Syllable& syl = y.at(s);
        const size_t first = at;
        for (int j = 0; j < syl.count; ++j, ++at) {
            // Equal counts do not prove equal order, so the codes are compared one by one as well.
            if (order[at]->code != syl.code(j)) return false;
            PhoneSample ps{};
            dpro::DurationFeatures(*coder.inventory, y, s, j, ps.features);
            ps.duration = order[at]->length;
            ps.syllable = s;
            ps.phoneme = j;
            // The sentence stores whole numbers, while the sample keeps the measured fraction.
            syl.duration[static_cast<size_t>(j)] = static_cast<int32_t>(std::lround(ps.duration));
            out.phones.push_back(ps);
        }
        const int nucleus = dpro::NucleusOf(syl);
        const TeacherPhone& nu = *order[first + static_cast<size_t>(nucleus)];
        const double start = order[first]->start;
        const TeacherPhone& last = *order[first + static_cast<size_t>(syl.count - 1)];
        const double end = last.start + last.length;
        SyllableSample ss{};
        // Five points across the syllable, three of them in the nucleus. A syllable from 100 to
        // 300 ms with its nucleus at 150 lasting 100 is read at 105, 165, 200, 235 and 295 ms.
        const std::array<double, 5> when = {start + 5, nu.start + 0.15 * nu.length, nu.start + 0.5 * nu.length,
                                            nu.start + 0.85 * nu.length, end - 5};
        for (size_t k = 0; k < 5; ++k) ss.f0[k] = F0At(t.f0, when[k]);
        // F0At fills gaps from its neighbours, so a value alone does not show voicing. This asks
        // for a real measure near the middle of the nucleus.
        ss.voiced = !t.f0.empty() && F0Measured(t.f0, when[2]);
        out.syllables.push_back(ss);
    }
    // the pitch features read the durations: encode once they are all in
    for (int s = 0; s < y.count; ++s)
        dpro::EncodeInput(coder, dpro::kPitchCoding, y, s, out.syllables[static_cast<size_t>(s)].features);
    // Also requires that every teacher phone was used.
    return at == order.size();
}

} // namespace germanwords
