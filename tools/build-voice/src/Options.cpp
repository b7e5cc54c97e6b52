// The options shared by the build-voice front ends and the last step every
// front end takes (write the voice, report).
#include "buildvoice/Options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace buildvoice {

namespace {

// A rate of 4000 to 48000 Hz, all digits.
bool Rate(const std::string& v, int* rate) {
    // The end pointer shows whether the whole text was a number: "16000Hz" stops at the H and is
    // refused, and an empty value leaves it at the start.
    char* end = nullptr;
    const long r = std::strtol(v.c_str(), &end, 10);
    if (end == v.c_str() || *end != '\0' || r < 4000 || r > 48000) return false;
    *rate = static_cast<int>(r);
    // The target is written only for an accepted rate.
    return true;
}

// Accepts values that do not fall, from 0 up: 80,120,200 passes, 120,80,200 does not. The numbers
// are scanned straight into the caller's fields, so a refused triple may already have changed
// them; the parse ends there.
bool Triple(const std::string& v, int* a, int* b, int* c) {
    return std::sscanf(v.c_str(), "%d,%d,%d", a, b, c) == 3 && *a >= 0 && *b >= *a && *c >= *b;
}

} // namespace

// Fills o as it goes, so after a false return its contents are partial and only the error is of
// use.
bool ParseCommonOptions(std::span<char* const> args, CommonOptions* o, std::string* error) {
    auto fail = [error](const std::string& w) {
        if (error) *error = w;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string a = args[i];
        // A word without leading dashes is the source; it may stand anywhere among the options,
        // but only once.
        if (a.rfind("--", 0) != 0) {
            if (!o->input.empty()) return fail("one source expected, second: " + a);
            o->input = a;
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        // The next word is taken as the value whatever it looks like, so a negative level such as
        // -3 works.
        const std::string v = args[++i];
        VoiceSpec& s = o->spec;
        // The first --map fills mapFile and each later one is appended to moreMaps in command-line
        // order. Both branches are strings that can be assigned to, which lets the choice stand on
        // the left.
        if (a == "--map") (o->mapFile.empty() ? o->mapFile : o->moreMaps.emplace_back()) = v;
        else if (a == "--out") o->outDir = v;
        else if (a == "--name") s.name = v;
        else if (a == "--stem") s.stem = v;
        else if (a == "--lang") s.language = v;
        else if (a == "--dict-lang") s.dictLanguage = v;
        else if (a == "--sex") {
            if (v != "M" && v != "F") return fail("--sex M or F");
            s.sex = v[0];
        } else if (a == "--pitch") {
            if (!Triple(v, &s.minPitch, &s.medPitch, &s.maxPitch)) return fail("--pitch MIN,MED,MAX");
        } else if (a == "--voice-pitch") {
            if (!Triple(v, &s.voiceMin, &s.voiceMed, &s.voiceMax))
                return fail("--voice-pitch MIN,MED,MAX");
        } else if (a == "--prosody-pitch") {
            if (!Triple(v, &s.prosodyMin, &s.prosodyMed, &s.prosodyMax))
                return fail("--prosody-pitch MIN,MED,MAX");
        } else if (a == "--gain") {
            if (v != "peak" && v != "loudness") return fail("--gain peak or loudness");
            s.peakGain = v == "peak";
        } else if (a == "--level-db") {
            char* end = nullptr;
            s.levelDb = std::strtod(v.c_str(), &end);
            // Besides the range, this refuses an empty value and text after the number, such as
            // "3dB".
            if (end == v.c_str() || *end != '\0' || s.levelDb < -20 || s.levelDb > 20)
                return fail("--level-db -20 to 20");
        } else if (a == "--prosody") s.prosody = v;
        else if (a == "--source") s.source = v;
        else if (a == "--coding") {
            if (v == "linear") s.coding = SampleCoding::Linear;
            else if (v == "mulaw") s.coding = SampleCoding::MuLaw;
            else if (v == "alaw") s.coding = SampleCoding::ALaw;
            else return fail("--coding linear, mulaw or alaw");
        } else if (a == "--segmentation") {
            if (v != "fixed" && v != "packed") return fail("--segmentation fixed or packed");
            s.packed = v == "packed";
        } else if (a == "--rate") {
            if (!Rate(v, &s.rate)) return fail("--rate 4000 to 48000");
        } else if (a == "--also-rate") {
            // The first colon splits rate and folder, so the folder may contain further colons:
            // 8000:out8 gives 8000 and out8. A colon at the very end is refused, as it names no
            // folder.
            const size_t colon = v.find(':');
            ExtraRate e;
            if (colon == std::string::npos || !Rate(v.substr(0, colon), &e.rate) ||
                colon + 1 == v.size())
                return fail("--also-rate HZ:DIR, HZ from 4000 to 48000");
            e.outDir = v.substr(colon + 1);
            o->alsoRates.push_back(e);
        }
        else if (a == "--notice") {
            // The notice is kept as the file's text, not its path. An empty file therefore fails
            // the notice check at the end.
            std::ifstream f(v, std::ios::binary);
            if (!f) return fail("cannot read the notice " + v);
            std::stringstream ss;
            ss << f.rdbuf();
            s.notice = ss.str();
        } else {
            // Options unknown here are left for the front end, name then value, so rest has an
            // even length; RunEspeak walks it in steps of two.
            o->rest.push_back(a);
            o->rest.push_back(v);
        }
    }
    // Required options are checked after the loop because they may come in any order.
    if (o->input.empty() || o->mapFile.empty() || o->outDir.empty() || o->spec.name.empty())
        return fail("a source, --map, --out and --name are needed");
    if (o->spec.language.empty() || o->spec.dictLanguage.empty())
        return fail("--lang and --dict-lang are needed");
    if (o->spec.notice.empty()) return fail("--notice is needed: a voice keeps its source's notice");
    return true;
}

// Writes the same units once per rate, the main folder first and then the --also-rate ones in
// order. Returns the exit code: 1 at the first voice that fails, with later rates not attempted.
int FinishVoice(const CommonOptions& o, const PhoneMap& map, const DiphoneSet& set) {
    std::vector<ExtraRate> all{{o.spec.rate, o.outDir}};
    all.insert(all.end(), o.alsoRates.begin(), o.alsoRates.end());
    for (const ExtraRate& e : all) {
        // A fresh copy for each rate, so the outputs share all settings but the rate.
        VoiceSpec spec = o.spec;
        spec.rate = e.rate;
        WriteReport rep;
        std::string error;
        if (!WriteVoice(e.outDir, spec, map, set, &rep, &error)) {
            std::fprintf(stderr, "build-voice: %s\n", error.c_str());
            return 1;
        }
        // A rate of 0 is reported as the set's own rate.
        std::fprintf(stderr,
                     "build-voice: %s at %d Hz: %d units, %d cells through shares or fallbacks, "
                     "%d cells without a unit, gain %.4f\n",
                     o.spec.name.c_str(), e.rate != 0 ? e.rate : set.rate, rep.units,
                     rep.sharedCells, rep.emptyCells, rep.gain);
    }
    return 0;
}

} // namespace buildvoice
