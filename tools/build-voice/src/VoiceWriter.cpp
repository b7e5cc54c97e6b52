// The back end: a DiphoneSet and its phone map written as an engine voice.
// Units go out in phone-map order (left code, then right code), every sample
// scaled by one factor (SetGain) so the set speaks at one loudness, each
// unit cut to its first..last pitch mark and coded in the form the options choose. All
// records little-endian at explicit offsets.
#include "buildvoice/VoiceWriter.h"
#include "buildvoice/SilenceTrim.h"
#include "dico/SignalSum.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

namespace buildvoice {

namespace {

constexpr size_t kSegRecord = 2112;
constexpr size_t kSegStartAt = 16, kSegEndAt = 20, kSegFirstAt = 36, kSegBoundaryAt = 40,
                 kSegLastAt = 44, kSegMarksAt = 64, kSegMarkBytes = 8;
constexpr int kMinPhonemes = 25, kMaxPhonemes = 128;
constexpr size_t kCellPlain = 4, kCellPacked = 8;

void Put16At(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void Put32At(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool WriteFile(const std::filesystem::path& p, const std::string& bytes, std::string* error) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
        if (error) *error = "cannot write " + p.string();
        return false;
    }
    return true;
}

std::string Stem(const VoiceSpec& spec) {
    if (!spec.stem.empty()) return spec.stem;
    std::string s = spec.name;
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* CodingWord(SampleCoding c) {
    return c == SampleCoding::MuLaw ? "CODE_LOIMU" : c == SampleCoding::ALaw ? "CODE_LOIA" : "LINEAIRE";
}

std::string DescriptorText(const VoiceSpec& spec, const std::string& stem, int rate) {
    char b[512];
    std::snprintf(b, sizeof b,
                  "// Sound dictionary of the voice %s, converted by build-voice\n"
                  "version Avril 92\n%s\n%s\n%d\n%d\n%d\n100\n3\ndiphone\n%s\n%d\n"
                  "%s\nINTEL\n%s.rgl\n%s.axm\n%s1.seg\n%s1.ana\n",
                  spec.name.c_str(), spec.dictLanguage.c_str(), spec.sex == 'F' ? "FEM" : "MASC",
                  spec.prosodyMed ? spec.prosodyMin : spec.minPitch,
                  spec.prosodyMed ? spec.prosodyMed : spec.medPitch,
                  spec.prosodyMed ? spec.prosodyMax : spec.maxPitch,
                  spec.packed ? "COMPRESSE" : "NON_COMPRESSE", rate, CodingWord(spec.coding),
                  stem.c_str(), stem.c_str(), stem.c_str(), stem.c_str());
    return b;
}

// The phoneme file's integer: a broad class, as the test voices give it.
int ClassOf(const PhoneRow& r) {
    if (r.type == "SI") return 0;
    if (r.type == "VO") return 1;
    if (r.feature == "PS" || r.feature == "PV") return 2;
    if (r.feature == "FS" || r.feature == "FV") return 3;
    if (r.feature == "NA") return 4;
    return 5;
}

std::string PhonemeText(const std::string& head, const PhoneMap& map) {
    std::string s = head + "PHONEMES\n";
    int n = 0;
    for (const PhoneRow& r : map.rows) {
        char b[160];
        std::snprintf(b, sizeof b, "%s %s %s %d 1.0 %x %x", r.code.c_str(), r.type.c_str(),
                      r.feature.c_str(), ClassOf(r), 0x10 + n, 0x80 + n);
        s += b;
        for (int k = 1; k <= 16; ++k)
            s += " " + std::to_string(k);
        s += "\n";
        ++n;
    }
    return s;
}

// The rules' reader takes lines of at most 127 characters and reads a
// group over several lines: a long vowel group is written 16 codes a line.
std::string RulesText(const PhoneMap& map) {
    std::string vowels;
    int onLine = 0;
    for (const PhoneRow& r : map.rows)
        if (r.type == "VO") {
            if (onLine++ == 16) {
                vowels += "\n ";
                onLine = 1;
            }
            vowels += " " + r.code;
        }
    // "VX": a group may not take a phone's name, and V is a French phone.
    return "// Concatenation rules: groups only, no rewriting\nGROUPES\nVX {" + vowels +
           " }\nPHONEMES\nUNITES\n";
}

std::string VoiceLine(const VoiceSpec& spec, const std::string& stem, int rate) {
    const char* coding = spec.coding == SampleCoding::MuLaw  ? "mu"
                         : spec.coding == SampleCoding::ALaw ? "A"
                                                             : "l";
    char b[512];
    std::snprintf(b, sizeof b, "%s  %s  -  %c  %d %d %d  100 100  80  %s  %s.rgl  %s.dsc  %s.%d\n",
                  spec.name.c_str(), spec.language.c_str(), spec.sex == 'F' ? 'F' : 'M',
                  spec.voiceMin ? spec.voiceMin : spec.minPitch,
                  spec.voiceMed ? spec.voiceMed : spec.medPitch,
                  spec.voiceMax ? spec.voiceMax : spec.maxPitch, spec.prosody.c_str(),
                  stem.c_str(), stem.c_str(), coding, rate);
    return b;
}

std::string NoticeText(const VoiceSpec& spec) {
    return "The speech data of this voice (" + spec.name + ") were converted by build-voice from " +
           spec.source +
           ": resynthesised, cut into diphones at their pitch marks, gain-normalised and "
           "stored in this engine's own formats. The source's notice follows unchanged.\n\n" +
           spec.notice + (spec.notice.empty() || spec.notice.back() == '\n' ? "" : "\n");
}

// One factor for the whole set: its loudness (the RMS of the voiced
// periods the units keep, what a listener hears as the voice's level) at
// kTargetRms of full scale, so every voice speaks at one level, unless that
// would clip more than the loudest kClipShare of the samples beyond
// kPeakFraction. With `peakGain` the loudest sample is at kPeakFraction
// instead. Either way `levelDb` is added.
template <class Units> double SetGain(const Units& byPair, double levelDb, bool peakGain) {
    const double level = std::pow(10.0, levelDb / 20);
    if (peakGain) {
        double peak = 0;
        for (const auto& [key, u] : byPair)
            for (int32_t i = u->marks.front(); i <= u->marks.back(); ++i)
                peak = std::max(peak, std::fabs(static_cast<double>(u->samples[static_cast<size_t>(i)])));
        return peak > 0 ? level * kPeakFraction * 32767.0 / peak : 1.0;
    }
    std::vector<float> magnitudes;
    double energy = 0;
    size_t voicedSamples = 0;
    for (const auto& [key, u] : byPair)
        for (size_t m = 0; m + 1 < u->marks.size(); ++m)
            for (int32_t i = u->marks[m]; i < u->marks[m + 1]; ++i) {
                const float x = u->samples[static_cast<size_t>(i)];
                magnitudes.push_back(std::fabs(x));
                if (m < u->voiced.size() && u->voiced[m] != 0) {
                    energy += static_cast<double>(x) * x;
                    ++voicedSamples;
                }
            }
    if (magnitudes.empty() || energy <= 0) return 1.0;
    const double rms = std::sqrt(energy / static_cast<double>(voicedSamples));
    const auto at = static_cast<size_t>(static_cast<double>(magnitudes.size() - 1) * (1 - kClipShare));
    std::nth_element(magnitudes.begin(), magnitudes.begin() + static_cast<long>(at), magnitudes.end());
    const double loud = magnitudes[at];
    const double gain = kTargetRms * level * 32767.0 / rms;
    return loud > 0 ? std::min(gain, kPeakFraction * 32767.0 / loud) : gain;
}

int16_t ToSample(float v, double gain) {
    const double x = std::clamp(static_cast<double>(v) * gain, -32767.0, 32767.0);
    return static_cast<int16_t>(std::lround(x));
}

void PutSample(std::string& ana, SampleCoding coding, int16_t v) {
    if (coding == SampleCoding::MuLaw) {
        ana += static_cast<char>(EncodeMuLaw(v));
    } else if (coding == SampleCoding::ALaw) {
        ana += static_cast<char>(EncodeALaw(v));
    } else {
        ana += static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
        ana += static_cast<char>(static_cast<uint16_t>(v) >> 8);
    }
}

// A packed record: signal start and end (the end's sign the last mark's
// voicing), m = 2 (its sign the first mark's voicing: the stream follows
// the boundary word), the count c of inner marks, the boundary less one,
// then one run of c distances, each signed by its mark's voicing. The last
// mark is the signal's last sample. Empty when a distance does not fit.
std::string PackedRecord(const DiphoneUnit& u, uint32_t start, uint32_t end) {
    const size_t c = u.marks.size() - 2;
    std::string rec(16 + 2 * c, '\0');
    Put32At(rec, 0, start);
    Put32At(rec, 4, u.voiced.back() ? end : static_cast<uint32_t>(-static_cast<int64_t>(end)));
    Put16At(rec, 8, static_cast<uint16_t>(u.voiced.front() ? 2 : -2));
    Put16At(rec, 10, static_cast<uint16_t>(c));
    Put16At(rec, 12, static_cast<uint16_t>(u.boundary - 1));
    Put16At(rec, 14, static_cast<uint16_t>(c));
    for (size_t m = 1; m <= c; ++m) {
        const int32_t d = u.marks[m] - u.marks[m - 1];
        if (d > 32767) return "";
        Put16At(rec, 14 + 2 * m, static_cast<uint16_t>(u.voiced[m] ? d : -d));
    }
    return rec;
}

} // namespace

std::string CheckUnit(const DiphoneUnit& u) {
    const size_t n = u.marks.size();
    if (n < 3 || n > static_cast<size_t>(kMaxMarks)) return "needs 3 to 256 marks";
    if (u.voiced.size() != n) return "needs one voicing flag a mark";
    for (size_t i = 0; i < n; ++i) {
        if (u.marks[i] < 0 || static_cast<size_t>(u.marks[i]) >= u.samples.size())
            return "mark outside the samples";
        if (i > 0 && u.marks[i] <= u.marks[i - 1]) return "marks not increasing";
    }
    if (u.boundary <= 0 || static_cast<size_t>(u.boundary) >= n - 1)
        return "boundary not between the first and last mark";
    return "";
}

bool WriteVoice(const std::filesystem::path& dir, const VoiceSpec& spec, const PhoneMap& map,
                const DiphoneSet& source, WriteReport* report, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    DiphoneSet resampled;
    if (spec.rate != 0 && spec.rate != source.rate) {
        for (const DiphoneUnit& u : source.units)
            if (const std::string why = CheckUnit(u); !why.empty())
                return fail("unit " + u.left + "-" + u.right + ": " + why);
        resampled = source;
        if (!ResampleSet(&resampled, spec.rate, error)) return false;
    }
    const DiphoneSet& rated = resampled.units.empty() ? source : resampled;
    // Units with a silence side get it bounded (a copy: the caller's set stays).
    DiphoneSet trimmed;
    if (const int si = map.silence(); si >= 0) {
        const std::string& code = map.rows[static_cast<size_t>(si)].code;
        const int most = rated.rate * kMaxSilenceMs / 1000;
        trimmed = rated;
        for (DiphoneUnit& u : trimmed.units) {
            if (const std::string why = CheckUnit(u); !why.empty())
                return fail("unit " + u.left + "-" + u.right + ": " + why);
            TrimSilenceSides(&u, code, most);
        }
    }
    const DiphoneSet& set = trimmed.units.empty() ? rated : trimmed;
    const int b = static_cast<int>(map.rows.size());
    if (b < kMinPhonemes || b > kMaxPhonemes)
        return fail("a voice needs 25 to 128 phonemes, the map has " + std::to_string(b));
    if (spec.name.empty() || spec.name.size() > 15) return fail("voice name of 1 to 15 characters");
    if (set.rate < 4000 || set.rate > 48000) return fail("sample rate out of range");

    // Units by (left row, right row); one a pair, codes of the map without a share.
    std::map<std::pair<int, int>, const DiphoneUnit*> byPair;
    for (const DiphoneUnit& u : set.units) {
        const int l = map.find(u.left), r = map.find(u.right);
        const std::string name = u.left + "-" + u.right;
        if (l < 0 || r < 0) return fail("unit " + name + ": code not in the phone map");
        if (!map.rows[static_cast<size_t>(l)].share.empty() ||
            !map.rows[static_cast<size_t>(r)].share.empty())
            return fail("unit " + name + ": a code that shares units has none of its own");
        if (const std::string why = CheckUnit(u); !why.empty())
            return fail("unit " + name + ": " + why);
        if (!byPair.emplace(std::make_pair(l, r), &u).second)
            return fail("unit " + name + " given twice");
    }
    if (byPair.size() > 32767) return fail("more than 32767 units");

    const double gain = SetGain(byPair, spec.levelDb, spec.peakGain);

    // Segmentation records and signal, numbered 1.. in map order; packed
    // records back to back, their offsets and sizes kept for the cells.
    std::map<std::pair<int, int>, int> number;
    std::vector<std::pair<uint32_t, uint16_t>> packedAt;
    std::string seg(spec.packed ? 0 : byPair.size() * kSegRecord, '\0'), ana;
    size_t r = 0;
    for (const auto& [key, u] : byPair) {
        number[key] = static_cast<int>(r) + 1;
        const size_t at = r * kSegRecord;
        const int32_t first = u->marks.front(), last = u->marks.back();
        const uint32_t start = static_cast<uint32_t>(ana.size());
        for (int32_t i = first; i <= last; ++i)
            PutSample(ana, spec.coding, ToSample(u->samples[static_cast<size_t>(i)], gain));
        if (spec.packed) {
            const std::string rec = PackedRecord(*u, start, static_cast<uint32_t>(ana.size()));
            if (rec.empty())
                return fail("unit " + u->left + "-" + u->right + ": marks too far apart to pack");
            packedAt.emplace_back(static_cast<uint32_t>(seg.size()), static_cast<uint16_t>(rec.size()));
            seg += rec;
            ++r;
            continue;
        }
        Put32At(seg, at + kSegStartAt, start);
        Put32At(seg, at + kSegEndAt, static_cast<uint32_t>(ana.size()));
        Put32At(seg, at + kSegFirstAt, 0);
        Put32At(seg, at + kSegBoundaryAt, static_cast<uint32_t>(u->boundary));
        Put32At(seg, at + kSegLastAt, static_cast<uint32_t>(u->marks.size() - 1));
        for (size_t m = 0; m < u->marks.size(); ++m) {
            const size_t e = at + kSegMarksAt + kSegMarkBytes * m;
            Put32At(seg, e, static_cast<uint32_t>(u->marks[m] - first));
            Put16At(seg, e + 4, u->voiced[m] ? 1 : 0);
        }
        ++r;
    }
    if (ana.size() > 0x7FFFFFFF) return fail("signal larger than 2 GB");

    // Access table: own unit, else through shares and fallbacks, else -1.
    auto own = [&map](int i) {
        const std::string& s = map.rows[static_cast<size_t>(i)].share;
        return s.empty() ? i : map.find(s);
    };
    auto options = [&map, &own](int i) {
        std::vector<int> out{own(i)};
        for (const std::string& f : map.rows[static_cast<size_t>(i)].fallbacks)
            out.push_back(own(map.find(f)));
        return out;
    };
    WriteReport rep;
    rep.units = static_cast<int>(byPair.size());
    rep.gain = gain;
    const size_t cell = spec.packed ? kCellPacked : kCellPlain;
    std::string axm(static_cast<size_t>(b * b) * cell, '\0');
    for (int i = 0; i < b; ++i)
        for (int j = 0; j < b; ++j) {
            const std::vector<int> li = options(i), rj = options(j);
            int found = 0;
            // (a, b), then fallbacks of the left, of the right, then both.
            auto tryPair = [&](int x, int y) {
                if (found == 0)
                    if (auto it = number.find({x, y}); it != number.end()) found = it->second;
            };
            tryPair(li[0], rj[0]);
            for (size_t x = 1; x < li.size(); ++x)
                tryPair(li[x], rj[0]);
            for (size_t y = 1; y < rj.size(); ++y)
                tryPair(li[0], rj[y]);
            for (size_t x = 1; x < li.size(); ++x)
                for (size_t y = 1; y < rj.size(); ++y)
                    tryPair(li[x], rj[y]);
            const size_t at = static_cast<size_t>(i * b + j) * cell;
            if (number.find({i, j}) == number.end()) ++(found == 0 ? rep.emptyCells : rep.sharedCells);
            if (spec.packed) {
                // Position and size of the record, type -1 for none, else part 0.
                const auto [pos, size] = found ? packedAt[static_cast<size_t>(found - 1)]
                                               : std::pair<uint32_t, uint16_t>{0, 0};
                Put32At(axm, at, pos);
                Put16At(axm, at + 4, size);
                Put16At(axm, at + 6, found ? 0 : 0xFFFF);
            } else if (found == 0) {
                Put16At(axm, at, 0xFFFF);
                Put16At(axm, at + 2, 0);
            } else {
                Put16At(axm, at, 0); // type: part 0
                Put16At(axm, at + 2, static_cast<uint16_t>(found));
            }
        }

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot make " + dir.string() + ": " + ec.message());
    const std::string stem = Stem(spec);
    const std::string head = DescriptorText(spec, stem, set.rate);
    const std::string sum = DicoSignalSumLine(
        DicoSignalSum(reinterpret_cast<const uint8_t*>(ana.data()), ana.size()), ana.size());
    const bool ok = WriteFile(dir / (stem + ".dsc"), head, error) &&
                    WriteFile(dir / (stem + ".dsc.pho"), PhonemeText(head, map), error) &&
                    WriteFile(dir / (stem + ".rgl"), RulesText(map), error) &&
                    WriteFile(dir / (stem + ".axm"), axm, error) &&
                    WriteFile(dir / (stem + "1.seg"), seg, error) &&
                    WriteFile(dir / (stem + "1.ana"), ana, error) &&
                    WriteFile(dir / (stem + "1.ana.sum"), sum, error) &&
                    WriteFile(dir / (stem + ".voix"), VoiceLine(spec, stem, set.rate), error) &&
                    WriteFile(dir / "NOTICE", NoticeText(spec), error);
    if (ok && report) *report = rep;
    return ok;
}

} // namespace buildvoice
