// Carrier words and the check of their phoneme events (see EspeakCarrier.h).
#include "buildvoice/EspeakCarrier.h"

#include <algorithm>
#include <cmath>

namespace buildvoice {

namespace {

// Builds a short carrier word around two wanted phones and finds where each of its phones lies in
// the synthesised sound. MakeCarrier lays out the phone list and notes where each side begins, and
// CarrierText writes that list as phoneme input. MatchEvents then walks the spoken events against
// the same list and gives one span a phone, whose joints MoveClosures may shift by listening to
// the samples. Asked phones are compared without their leading apostrophe, while event names are
// taken as they come.
std::string Bare(const std::string& phone) {
    return !phone.empty() && phone[0] == '\'' ? phone.substr(1) : phone;
}

bool IsPause(const std::string& name) {
    return name == "_" || name == "_:" || name == "_!";
}

// The synthesiser's inserted glides and the phones after which it inserts
// them; British English links its r-vowels (nurse, start, square, near,
// cure) to a vowel after them by an r, as the words they come from are said
// (an r the carrier asks for next is its own phone).
bool InsertedGlide(const std::string& name, const std::string& before, const std::string& asked) {
    // `asked` is empty once the whole carrier has been matched, so an r after a final r-vowel
    // counts as inserted.
    return (name == ";" && (before == "i" || before == "i~" || before == "i:" || before == "I" ||
                            before == "aI")) ||
           (name == "w" && (before == "u" || before == "u~" || before == "u:" || before == "U")) ||
           ((name == "r" || name == "r-") && asked != name &&
            (before == "3:" || before == "A:" || before == "e@" || before == "i@" || before == "U@"));
}

} // namespace

// Splits a side at its plus signs and drops empty pieces, so "a+b" gives two parts and "a+" one.
// The result has at least one part, an empty string if nothing else is left.
std::vector<std::string> SideParts(const std::string& phone) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t plus; (plus = phone.find('+', from)) != std::string::npos; from = plus + 1)
        if (plus > from) parts.push_back(phone.substr(from, plus - from));
    if (from < phone.size() || parts.empty()) parts.push_back(phone.substr(from));
    return parts;
}

// Each side that is not silence gets a neighbour of the other kind, unless it is a consonant
// placed at the edge. Consonant t and vowel a with contexts @ and n give @ t a n, with left 1 and
// right 2; with edges.left set the @ is left out and the indexes become 0 and 1.
Carrier MakeCarrier(const CarrierSide& left, const CarrierSide& right,
                    const std::string& contextVowel, const std::string& contextConsonant,
                    CarrierEdges edges) {
    Carrier c;
    auto context = [&](const CarrierSide& s) {
        return s.role == CarrierRole::Vowel ? contextConsonant : contextVowel;
    };
    auto atEdge = [](const CarrierSide& s, bool edge) {
        return edge && s.role == CarrierRole::Consonant;
    };
    // The position is noted before the parts go in, so the left side must be added before the
    // right one.
    auto add = [&c](const CarrierSide& s, int* at, int* count) {
        const std::vector<std::string> parts = SideParts(s.phone);
        *at = static_cast<int>(c.phones.size());
        *count = static_cast<int>(parts.size());
        c.phones.insert(c.phones.end(), parts.begin(), parts.end());
    };
    if (left.role != CarrierRole::Silence) {
        if (!atEdge(left, edges.left)) c.phones.push_back(context(left));
        add(left, &c.left, &c.leftCount);
    }
    c.apart = edges.apart && left.role != CarrierRole::Silence && right.role != CarrierRole::Silence;
    if (right.role != CarrierRole::Silence) {
        add(right, &c.right, &c.rightCount);
        if (!atEdge(right, edges.right)) c.phones.push_back(context(right));
    }
    return c;
}

// The phones @ t a n become [[@|t|a|n]], or [[@|t||a|n]] when the sides are kept apart.
std::string CarrierText(const Carrier& c) {
    std::string s = "[[";
    for (size_t i = 0; i < c.phones.size(); ++i)
        s += (i == 0 ? "" : c.apart && static_cast<int>(i) == c.right ? "||" : "|") + c.phones[i];
    return s + "]]";
}

// When error is empty, spans has one entry for each carrier phone, at the same index; after an
// error it may hold only the first few.
EventMatch MatchEvents(const Carrier& c, const std::vector<PhonemeEvent>& events, long total) {
    EventMatch m;
    size_t k = 0; // next carrier phone
    long pauseAfter = -1;
    for (const PhonemeEvent& e : events) {
        if (IsPause(e.name)) {
            // A pause before the first phone is ignored. The first one after a matched phone
            // counts as the closing pause, so a pause inside the carrier makes the match fail.
            if (k > 0 && pauseAfter < 0) pauseAfter = e.sample;
            continue;
        }
        // An absorbed glide opens no span, so its time stays with the phone before it.
        if (k > 0 && pauseAfter < 0 &&
            InsertedGlide(e.name, Bare(c.phones[k - 1]),
                          k < c.phones.size() ? Bare(c.phones[k]) : std::string())) {
            ++m.glidesAbsorbed;
            continue;
        }
        if (pauseAfter >= 0) {
            m.error = "phone \"" + e.name + "\" after the closing pause";
            return m;
        }
        if (k >= c.phones.size()) {
            m.error = "extra phone \"" + e.name + "\"";
            return m;
        }
        if (e.name != Bare(c.phones[k])) {
            m.error = "\"" + e.name + "\" where \"" + Bare(c.phones[k]) + "\" was asked";
            return m;
        }
        const int at = static_cast<int>(k);
        // Later parts of one side may start on the same sample as the part before, which then has
        // no length. Any other phone must start later than its predecessor.
        const bool innerPart = (c.left >= 0 && at > c.left && at < c.left + c.leftCount) ||
                               (c.right >= 0 && at > c.right && at < c.right + c.rightCount);
        if (!m.spans.empty()) {
            if (e.sample < m.spans.back().start ||
                (e.sample == m.spans.back().start && !innerPart)) {
                m.error = "phone \"" + e.name + "\" does not move on";
                return m;
            }
            m.spans.back().end = e.sample;
        }
        // The end is provisional, until the next phone or the closing pause replaces it.
        m.spans.push_back({e.sample, total});
        ++k;
    }
    if (k < c.phones.size()) {
        m.error = "phone \"" + Bare(c.phones[k]) + "\" not spoken";
        return m;
    }
    if (!m.spans.empty() && pauseAfter > m.spans.back().start) m.spans.back().end = pauseAfter;
    if (!m.spans.empty() && m.spans.back().end <= m.spans.back().start)
        m.error = "last phone has no length";
    return m;
}

// Moves a joint back over the quiet end of the phone before it, so that this stretch belongs to
// the phone after. Both spans get the same new joint and stay adjacent. Returns how many joints
// moved.
int MoveClosures(EventMatch* m, const std::vector<float>& pcm, int rate) {
    // A step is 5 ms, 110 samples at 22050 Hz; the lower bound of 1 keeps the loops moving.
    const long hop = std::max(1, rate / 200), size = static_cast<long>(pcm.size());
    auto rms = [&](long from) {
        double e = 0;
        for (long i = std::max(0L, from); i < std::min(size, from + hop); ++i)
            e += static_cast<double>(pcm[static_cast<size_t>(i)]) * pcm[static_cast<size_t>(i)];
        return std::sqrt(e / static_cast<double>(hop));
    };
    int moved = 0;
    for (size_t k = 1; k < m->spans.size(); ++k) {
        PhoneSpan& before = m->spans[k - 1];
        const long start = m->spans[k].start;
        double loudest = 0;
        for (long f = before.start; f + hop <= start; f += hop)
            loudest = std::max(loudest, rms(f));
        // The phone before keeps at least its first third: for 1000 to 1600 with steps of 110, the
        // joint may go back to 1270, since 1160 would pass the limit of 1200.
        const long keep = before.start + (start - before.start) / 3;
        long at = start;
        while (at - hop >= keep && rms(at - hop) < 0.1 * loudest)
            at -= hop;
        // A shift of a single step is ignored, as is a phone with no sound or shorter than one
        // step.
        if (loudest > 0 && start - at >= 2 * hop) {
            before.end = at;
            m->spans[k].start = at;
            ++moved;
        }
    }
    return moved;
}

} // namespace buildvoice
