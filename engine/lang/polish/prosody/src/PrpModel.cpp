// The Polish prosody model (see PrpModel.h): phrasing, records, the comma
// insertion in long stretches, intonation codes, durations and pitch. Every
// array is the caller's and every write is checked against its size.
#include "polish/PrpModel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pol {
namespace {

// Turns a phone string with word bars, stress marks and function-word marks into records with
// duration and pitch. prp_phrase_marks cuts the string at punctuation, corrects marks and adds
// '`', '/' and ']'; prp_marks_to_records turns the kept symbols into records; prp_durations_pitch
// then fills in commas, codes, durations and pitch in place, and prp_phone_payload packs one
// record into 12 bytes. The record array is the shared state: symbol is rewritten and counter1
// reused from stage to stage, so the stages depend on this order. The phone table must be read
// before durations are computed.
constexpr char kPunct[] = "!,-.:;?";

bool is_punct(unsigned char c) {
    // strchr also matches the terminating zero of its string, so a zero byte has to be ruled out
    // first or it would count as punctuation.
    return c && std::strchr(kPunct, c);
}

bool is_function_mark(unsigned char c) {
    return c && std::strchr("@$%&+", c);
}

bool is_stress(unsigned char c) {
    return c == '*' || c == '\'';
}

// A bounded byte buffer.
struct Out {
    unsigned char* data;
    int size;
    int length = 0;
    // Bytes that do not fit are dropped without a signal, so length never exceeds size and stays
    // the count of bytes really stored.
    void put(unsigned char c) {
        if (length < size) data[length++] = c;
    }
    void put(const unsigned char* p, int n) {
        for (int i = 0; i < n; ++i)
            put(p[i]);
    }
};

// A word start: a "|" followed by a phone or a stress mark.
bool word_start(const unsigned char* s, int n, int i, const PolClasses& cl) {
    return s[i] == '|' && i + 1 < n && (cl.phoneme[s[i + 1]] != 0 || is_stress(s[i + 1]));
}

// The corrections of the function-word marks inside one phrase.
void correct_phrase(unsigned char* ph, int n, const PolClasses& cl) {
    int prevStart = 0;
    bool sawAmp = false;
    for (int p = 0; p < n; ++p) {
        if (ph[p] == '&') sawAmp = true;
        if (!word_start(ph, n, p, cl)) continue;
        // A marked word looks like "=|$|" with p on the last bar: p-1 is the mark, p-3 the '=' and
        // p-5 and p-4 the last two phones of the word before. The test p >= 5 keeps these reads
        // inside the phrase.
        if (p >= 5 && is_function_mark(ph[p - 1])) {
            const unsigned char* w = ph + p + 1;
            const int rest = n - p - 1;
            auto starts = [&](const char* t) {
                const int len = static_cast<int>(std::strlen(t));
                return rest >= len && std::memcmp(w, t, static_cast<size_t>(len)) == 0;
            };
            const unsigned char last = ph[p - 4], second = ph[p - 5];
            const bool jest = starts("j'est") && second == 'n' && (last == 'I' || last == 'a' || last == 'e');
            const bool sie = starts("s'oN") &&
                             ((second == 'n' && last == 'e') || second == kPhNi || last == 'i');
            if ((jest || sie) && ph[p - 1] == '$' && prevStart + 2 <= p) {
                // The mark moves to the previous word.
                std::memmove(ph + prevStart + 2, ph + prevStart, static_cast<size_t>(p - 1 - prevStart));
                // The bytes before the mark have moved right by two, over the old mark, so
                // "|w'ona=|$|j'est" becomes "|$|w'ona=|j'est". The phrase keeps its length and p
                // still stands on the bar of the current word.
                ph[prevStart] = '|';
                ph[prevStart + 1] = '$';
            } else if (ph[p - 1] == '&' && starts("kt") && ph[p - 3] == '=') {
                // The word loses its mark and counts as a content word from here on. sawAmp was
                // set when the scan passed the '&', so the phrase's '?' is still changed below.
                ph[p - 1] = '|';
            }
        }
        prevStart = p;
    }
    if (!sawAmp) return;
    // Scanned from the end so that only the last '?' changes. '>' shares the punctuation class of
    // '?', so the pause stays 200, but intonation_codes gives it the 63 ending instead of 73.
    for (int i = n - 1; i >= 0; --i)
        if (ph[i] == '?') {
            ph[i] = '>';
            break;
        }
}

// The "=" that closes the syllable holding the first stress mark of the
// word starting at `from` (the first "=" of the word when it has none).
int accent_position(const unsigned char* ph, int n, int from) {
    int stress = -1;
    // The scan ends at the next bar, so a stress in the following word is not taken; i > from lets
    // it begin on the word's own bar.
    for (int i = from; i < n && !(i > from && ph[i] == '|'); ++i)
        if (is_stress(ph[i])) {
            stress = i;
            break;
        }
    // The accented syllable ends at its "=", or at the phrase's end mark
    // (punctuation, or '>' of a question word's question) when it is the
    // last (szef.): the accent never passes the end mark.
    for (int i = stress >= 0 ? stress : from; i < n; ++i)
        if (ph[i] == '=' || is_punct(ph[i]) || ph[i] == '>') return i;
    return -1;
}

// A chunk ends where a function word follows a content word, and the first content word of each
// chunk gets the '`'. For example "d'om=|@|n'a=|k*o=ta.=" comes out as
// "d'om`=]|@|n'a=|k*o`=ta.=/".
void output_phrase(Out& out, const unsigned char* ph, int n, const PolClasses& cl) {
    int copied = 0;
    int chunkWords = 0;
    bool lastContent = false, accentPending = true;
    auto accent = [&](int from) {
        const int eq = accent_position(ph, n, from);
        // Catches both -1 (no closing mark found) and a place already written. Going on would move
        // copied backwards and write bytes twice.
        if (eq < copied) return;
        out.put(ph + copied, eq - copied);
        out.put('`');
        copied = eq;
    };
    // The first word of a phrase may stand without a bar, which word_start requires, so it is
    // taken as a content word before the loop.
    if (n > 0 && (cl.phoneme[ph[0]] != 0 || is_stress(ph[0]))) {
        accent(0);
        chunkWords = 1;
        lastContent = true;
        accentPending = false;
    }
    for (int p = 1; p < n; ++p) {
        if (!word_start(ph, n, p, cl)) continue;
        if (is_function_mark(ph[p - 1])) {
            if (lastContent) {
                int e = -1;
                // The break goes right after the last '=' not yet written, so the bar and the mark
                // of the function word fall into the next chunk.
                for (int i = p - 1; i >= copied; --i)
                    if (ph[i] == '=') {
                        e = i;
                        break;
                    }
                if (e >= copied) {
                    out.put(ph + copied, e + 1 - copied);
                    copied = e + 1;
                }
                // chunkWords counts function words too, so a function word with one content word
                // already closes with '/'. intonation_codes starts the chunk before ']' at code 2
                // and before '/' at code 4.
                out.put(chunkWords == 1 ? ']' : '/');
                chunkWords = 0;
                accentPending = true;
            }
            ++chunkWords;
            lastContent = false;
        } else {
            ++chunkWords;
            if (accentPending) {
                accent(p);
                accentPending = false;
            }
            lastContent = true;
        }
    }
    out.put(ph + copied, n - copied);
    out.put('/');
}

// Phone duration (step 5) with the record's flags and code and the
// previous symbol as context.
int phone_duration(const PrpPhoneTable& t, unsigned char symbol, int flags, int code,
                   unsigned char previous) {
    // A symbol without a row gets the index kPrpPhoneRows, so rows needs an entry there.
    // prp_read_phone_table leaves it zero, which gives marks such as '/' no duration.
    const PrpPhoneRow& row = t.rows[prp_phone_row(t, symbol)];
    const int stress = flags & 3;
    const bool fwZone = flags & 4;
    double f = stress == 1 && !fwZone && row.voiced ? 0.9 : 0.8;
    // Stress 2 replaces the factor chosen above, while the later steps multiply it.
    if (stress == 2) f = row.plosive ? 0.85 : 0.7;
    if (fwZone && (code < 10 || code % 10 == 0 || code % 10 == 1) && !row.plosive) f *= 0.8;
    // Codes 52 and 53 take this one factor instead of those in the else branch, so a plosive does
    // not get its 1.2 here.
    if (code == 52) {
        f *= 1.3;
    } else if (code == 53) {
        f *= 1.5;
    } else {
        if (((code == 62 || code == 72 || code == 82) && row.voiced) || row.plosive) f *= 1.2;
        if (code == 63 || code == 83) f *= row.plosive ? 1.3 : 1.6;
        if (code == 73 && !row.plosive) f *= 1.4;
    }
    int base = row.duration;
    // After one of these phones the base is 30 whatever the table says. The test of previous is
    // needed because strchr would match a zero byte.
    if (symbol == 'j' && previous && std::strchr("bjvmf", previous)) base = 30;
    // An unstressed 'a' with code 63 gets 65 * 0.8 * 1.6 = 83.2, cut to 83; a 't' there gets 55 *
    // 0.8 * 1.2 * 1.3 = 68.6, cut to 68.
    const int d = static_cast<int>(base * f);
    return std::clamp(d, 0, 255);
}

unsigned char context_of(const PrpRecord* r, int i) {
    if (i <= 0) return 0;
    // One syllable boundary is looked past, so in "b=j" the 'b' still counts as the phone before
    // 'j'.
    if (r[i - 1].symbol == '=' && i >= 2) return r[i - 2].symbol;
    return r[i - 1].symbol;
}

// A '{' is a place where a comma may go. It is used only when the estimated durations on both
// sides, up to the nearest punctuation or the end of the records, are each above 2000 and each
// side holds a '$'.
void split_long_phrases(PrpRecord* r, int count, const PrpPhoneTable& t) {
    std::vector<int> prov(static_cast<size_t>(count));
    // The real codes and flags are not set yet, so the estimate uses flags 0 and code 3, which
    // give a factor of 0.8, or 0.96 for a plosive.
    auto provisional = [&]() {
        for (int i = 0; i < count; ++i) {
            const unsigned char s = r[i].symbol;
            const int cls = prp_punct_class(s);
            if (s == '*' || s == '=')
                prov[static_cast<size_t>(i)] = 0;
            else if (cls)
                prov[static_cast<size_t>(i)] = cls == 1 ? 100 : cls == 2 ? 60 : 200;
            else
                prov[static_cast<size_t>(i)] = phone_duration(t, s, 0, 3, context_of(r, i));
        }
    };
    // Each further pass has used up one '{', so the loop ends. The sums are rebuilt because a new
    // comma shortens the stretches around it.
    for (bool changed = true; changed;) {
        changed = false;
        provisional();
        // Sums from the last punctuation record and to the next one.
        std::vector<long> before(static_cast<size_t>(count)), after(static_cast<size_t>(count));
        std::vector<char> dollarBefore(static_cast<size_t>(count)), dollarAfter(static_cast<size_t>(count));
        long sum = 0;
        bool dollar = false;
        for (int i = 0; i < count; ++i) {
            if (i == 0 || prp_punct_class(r[i].symbol)) {
                sum = 0;
                dollar = false;
            } else {
                sum += prov[static_cast<size_t>(i)];
            }
            before[static_cast<size_t>(i)] = sum;
            dollarBefore[static_cast<size_t>(i)] = dollar;
            if (r[i].symbol == '$') dollar = true;
        }
        sum = 0;
        dollar = false;
        for (int i = count - 1; i >= 0; --i) {
            if (prp_punct_class(r[i].symbol)) {
                sum = 0;
                dollar = false;
            } else {
                sum += prov[static_cast<size_t>(i)];
            }
            after[static_cast<size_t>(i)] = sum;
            dollarAfter[static_cast<size_t>(i)] = dollar;
            if (r[i].symbol == '$') dollar = true;
        }
        for (int i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (r[i].symbol != '{' || before[k] <= 2000 || after[k] <= 2000 || !dollarBefore[k] ||
                !dollarAfter[k])
                continue;
            // The '{' turns into a syllable boundary and the nearest '=' before it into the comma,
            // so the pause falls at a syllable end and the record count stays the same.
            r[i].symbol = '=';
            for (int j = i - 1; j >= 0; --j)
                if (r[j].symbol == '=') {
                    r[j].symbol = ',';
                    break;
                }
            changed = true;
            break;
        }
    }
    // Places not used become '@', which opens the function-word zone in intonation_codes.
    for (int i = 0; i < count; ++i)
        if (r[i].symbol == '{') r[i].symbol = '@';
}

// Walks backwards from the end mark. A record takes the current code before its own symbol changes
// it, so a change reaches only the records in front. In "d'om`=|m'a=|k*o=ta." the phones of "ta"
// get 63, those of "k*o" 62 and the earlier ones 61.
void intonation_codes(PrpRecord* r, int count) {
    if (count == 0) return;
    const unsigned char last = r[count - 1].symbol;
    int code = last == '!' ? 83 : last == '?' ? 73 : 63;
    int stress = 0;
    for (int i = count - 2; i >= 0; --i) {
        r[i].code = static_cast<uint8_t>(code);
        r[i].flags = static_cast<uint8_t>((r[i].flags & ~3) | (r[i].flags & 3 ? r[i].flags & 3 : stress));
        const unsigned char s = r[i].symbol;
        // The 4 and 2 set here are lowered only by '`', since the '=' step asks for a code above
        // 40.
        if (s == '/')
            code = 4;
        else if (s == ']')
            code = 2;
        else if (s == '`' && code % 10 != 0 && i < count - 2)
            code -= 1; // an accent on the last syllable carries the end's own tune
        else if (prp_punct_class(s))
            code = 53;
        else if (s == '=' && code > 40 && code % 10 >= 2)
            code -= 1;
        if (is_stress(s)) {
            // The phone after the mark gets stress 1, and so do the records before the mark back
            // to the '='; in front of that '=' the value is 2. The loop starts at count - 2, so i
            // + 1 stays inside the array.
            r[i + 1].flags = static_cast<uint8_t>((r[i + 1].flags & ~3) | 1);
            stress = 1;
        } else if (s == '=' && stress == 1) {
            stress = 2;
        }
    }
    // Records after the last stressed phone still have 0. They take over the value before them
    // until the next '=', so the 't' of a final "k'ot" becomes 1.
    int lastStress = 0;
    bool fw = false, question = false;
    const bool endsGt = last == '>';
    for (int i = 0; i < count; ++i) {
        // A '`' can lower 61 to 60 and 71 to 70, codes for which pitch has no movement, so they
        // are put back.
        if (r[i].code == 60) r[i].code = 61;
        if (r[i].code == 70) r[i].code = 71;
        if (r[i].symbol == '=') {
            lastStress = 0;
        } else if ((r[i].flags & 3) == 0) {
            r[i].flags = static_cast<uint8_t>(r[i].flags | lastStress);
        } else {
            lastStress = r[i].flags & 3;
        }
        if (r[i].symbol == '@') fw = true;
        if (r[i].symbol == '^' || (endsGt && r[i].symbol == '&')) question = true;
        // Both zones run from their mark to the last record; nothing switches them off again.
        if (fw) r[i].flags |= 4;
        if (question) r[i].flags |= 8;
    }
}

void durations(PrpRecord* r, int count, const PrpPhoneTable& t) {
    for (int i = 0; i < count; ++i) {
        const unsigned char s = r[i].symbol;
        const int cls = prp_punct_class(s);
        if (s == '*' || s == '=' || s == '|') {
            r[i].duration = 0;
        } else if (cls) {
            // From here on the kind of mark is lost, so intonation_codes has to read the
            // punctuation before this runs.
            r[i].symbol = '#';
            r[i].duration = static_cast<uint8_t>(cls == 1 ? 100 : cls == 2 ? 60 : 200);
        } else {
            r[i].duration = static_cast<uint8_t>(phone_duration(t, s, r[i].flags, r[i].code, context_of(r, i)));
        }
    }
    // Syllable sums: the running sum since the last "=" or "#".
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i) {
        if (r[i].symbol == '=' || r[i].symbol == '#') sum = 0;
        else sum += r[i].duration;
        // The last record of a syllable ends up with the whole sum, which the backward pass then
        // copies into counter2 of the syllable's records.
        r[i].counter1 = sum;
    }
    uint32_t syllable = 0;
    for (int i = count - 1; i >= 0; --i) {
        if (r[i].symbol == '=' || r[i].symbol == '#') {
            syllable = 0;
            r[i].counter2 = 0;
            continue;
        }
        if (syllable == 0) syllable = r[i].counter1;
        r[i].counter2 = syllable;
    }
    for (int i = 1; i < count; ++i) {
        const double s = r[i].counter2, d = r[i].duration;
        // A syllable sum of 0 would be a division by zero below, and plosives keep their length
        // whatever the syllable.
        if (s == 0 || d == 0 || t.rows[prp_phone_row(t, r[i].symbol)].plosive) continue;
        const int stress = r[i].flags & 3;
        const double target = stress == 2 ? 200 : stress == 1 ? 210 : 250;
        // The phone moves by 30 percent of the syllable's relative distance from the target. With
        // 't' 68 and unstressed 'a' 83 the sum is 151, so 'a' grows by 83 * 0.3 * 99 / 151 = 16.3
        // to 99; a syllable above its target shrinks.
        const int grown = static_cast<int>(d + d * 0.3 * (target - s) / s);
        // A very short syllable would stretch a phone past what the item holds.
        r[i].duration = static_cast<uint8_t>(std::clamp(grown, 0, 255));
    }
}

void pitch(PrpRecord* r, int count) {
    if (count == 0) return;
    const bool exclamation = r[count - 1].symbol == '!';
    for (int i = 0; i < count; ++i)
        if (r[i].symbol == '|' || prp_punct_class(r[i].symbol)) r[i].symbol = '#';
    // Run totals: the durations of a run's records after its first.
    for (int i = 0; i < count;) {
        // A run is a stretch of neighbouring records with the same code. Its total overwrites the
        // syllable sum in counter1, so durations must be finished first.
        int j = i;
        uint32_t total = 0;
        while (j < count && r[j].code == r[i].code) {
            if (j > i) total += r[j].duration;
            ++j;
        }
        for (int k = i; k < j; ++k)
            r[k].counter1 = total;
        i = j;
    }
    double p = 65;
    int sign = 1;
    for (int i = 0; i < count; ++i) {
        PrpRecord& x = r[i];
        // The first record counts as a syllable start, whatever its symbol, so an opening stressed
        // syllable can take the offset below.
        const unsigned char s = i == 0 ? '=' : x.symbol;
        // These codes set a fixed level and have no movement in the second switch; the other codes
        // go on from the pitch reached so far.
        switch (x.code) {
        case 52: p = 65; break;
        case 53: p = 85; break;
        case 62:
        case 72: p = 55; break;
        case 63: p = 50; break;
        case 73: p = 95; break;
        case 82:
        case 83: p = 75; break;
        default: break;
        }
        if (s == '/' || s == ']' || (s == '{' && x.duration != 0)) p = 65;
        int o = 0;
        // The offset changes sign at each such syllable start, -5 first and then +5, and applies
        // to this record alone.
        if (s == '=' && (x.flags & 3) == 1 && (x.code < 52 || x.code == 61) && !(x.flags & 4)) {
            sign = -sign;
            o = 5 * sign;
        }
        if (x.flags & 8) o = 20;
        const int start = static_cast<int>(p);
        // The share of the run's total that this record holds: 50 of 200 under code 2 lowers p by
        // 10 * 0.25 = 2.5. A total of 0 gives no movement.
        const double d = x.counter1 ? static_cast<double>(x.duration) / x.counter1 : 0;
        switch (x.code) {
        case 1: p += 10 * d; break;
        case 2:
        case 51:
        case 61:
        case 71: p -= 10 * d; break;
        case 3:
        case 50:
        case 80: p += 17 * d; break;
        case 4:
        case 81: p -= 17 * d; break;
        default: break;
        }
        p = std::max(p, 40.0);
        const int lift = exclamation && i > 0 ? 10 : 0;
        // Tested only after p has been updated, so the tune runs on across bars and pauses
        // although they carry pitch 0.
        if (x.symbol == '#') {
            x.startPitch = x.endPitch = 0;
            continue;
        }
        x.startPitch = static_cast<uint8_t>(std::clamp(start + o + lift, 0, 255));
        x.endPitch = static_cast<uint8_t>(std::clamp(static_cast<int>(p + (i == 0 ? 0 : o) + lift), 0, 255));
    }
}

} // namespace

// The class selects the pause: 1 gives 100, 2 gives 60 and 3 gives 200. '>' belongs to class 3
// although is_punct does not accept it.
int prp_punct_class(unsigned char c) {
    switch (c) {
    case ':': return 1;
    case ',':
    case '-': return 2;
    case ';':
    case '.':
    case '!':
    case '?':
    case '>': return 3;
    default: return 0;
    }
}

int prp_read_phone_table(PrpPhoneTable* table, const char* text) {
    std::memset(table, 0, sizeof *table);
    // Starting at the first newline skips the heading line; a text without a newline gives 0 rows.
    const char* line = std::strchr(text, '\n');
    int rows = 0;
    while (line && rows < kPrpPhoneRows) {
        ++line;
        const char* end = std::strchr(line, '\n');
        const size_t len = end ? static_cast<size_t>(end - line) : std::strlen(line);
        // Fields sit at fixed offsets: the phone at 0, the flags at 2, 4 and 6, the three duration
        // digits at 10 to 12. A shorter line, such as the empty rest after a final newline, ends
        // the reading.
        if (len < 13) break;
        PrpPhoneRow& r = table->rows[rows++];
        auto digit = [&](size_t i) { return static_cast<uint8_t>(line[i] == '1' ? 1 : 0); };
        r.phone = static_cast<unsigned char>(line[0]);
        r.voiced = digit(2);
        r.nasal = digit(4);
        r.plosive = digit(6);
        r.duration = static_cast<uint8_t>((line[10] - '0') * 100 + (line[11] - '0') * 10 + (line[12] - '0'));
        line = end;
    }
    return rows;
}

int prp_phone_row(const PrpPhoneTable& table, unsigned char phone) {
    for (int i = 0; i < kPrpPhoneRows; ++i)
        if (table.rows[i].phone == phone) return i;
    return kPrpPhoneRows;
}

int prp_phrase_marks(unsigned char* outBuf, const unsigned char* phones, int count,
                     const PolClasses& cl) {
    // The whole kPrpMarkedSize bytes are cleared whatever count is, so outBuf must be at least
    // that large.
    std::memset(outBuf, 0, kPrpMarkedSize);
    Out out{outBuf, kPrpMarkedSize};
    unsigned char phrase[kPrpPhraseSize];
    int n = 0;
    int lastEnd = 0;
    for (int i = 0; i < count; ++i) {
        // A phrase longer than the buffer loses its surplus phones, while the search for its end
        // goes on.
        if (n < kPrpPhraseSize) phrase[n++] = phones[i];
        // A phrase ends at the '=' that follows punctuation, as in "ta.=". The corrections come
        // first because output_phrase places its breaks by the marks they move.
        if (phones[i] == '=' && i > 0 && is_punct(phones[i - 1])) {
            correct_phrase(phrase, n, cl);
            output_phrase(out, phrase, n, cl);
            n = 0;
            lastEnd = i + 1;
        }
    }
    // What follows the last phrase end, such as a closing '|', goes out without corrections and
    // without a '/'.
    out.put(phones + lastEnd, count - lastEnd);
    return out.length;
}

int prp_marks_to_records(PrpRecord* records, int capacity, const unsigned char* m, int length,
                         const PolClasses& cl) {
    capacity = std::min(capacity, kPrpRecordMax);
    int n = 0;
    auto add = [&](unsigned char s, int wordEnd) {
        if (n >= capacity) return;
        records[n] = PrpRecord{};
        records[n].symbol = s;
        records[n].wordEnd = wordEnd;
        ++n;
    };
    const bool endsGt = length > 0 && m[length - 1] == '>';
    for (int i = 0; i < length; ++i) {
        unsigned char c = m[i];
        // Unless the marks end in '>', these three become '@' and so take the branch that also
        // drops the bar after the mark.
        if ((c == '%' || c == '&' || c == '+') && !endsGt) c = '@';
        if (is_punct(c)) {
            add(c, 2);
        } else if ((c && std::strchr("#'*/=>]`~", c)) || cl.phoneme[c] != 0) {
            add(c, 0);
        } else if (c && std::strchr("$@^{", c)) {
            add(c, 0);
            if (i + 1 < length && m[i + 1] == '|') ++i;
        } else if (c == '_') {
            if (i + 1 < length && m[i + 1] == '|') ++i;
        } else if (c == '%' || c == '&' || c == '+') {
            add(c, 0);
            if (c == '&' && i + 1 < length && m[i + 1] == '|') ++i;
        } else if (c == '|') {
            const bool afterMark = i > 0 && m[i - 1] && std::strchr("$%&+@^_{", m[i - 1]);
            // In "ta.=/|" the mark three bytes back already has a record with wordEnd 2, so this
            // bar gets 0 and the word is not ended twice.
            const bool wordEnd = !afterMark && (i < 3 || !std::strchr("!),-.;?", m[i - 3]));
            add('|', wordEnd ? 1 : 0);
        }
    }
    // Marks that end in ".=/|" lose their last three records, which leaves '.' as the last one.
    // intonation_codes reads the sentence's end tune from that record.
    if (n >= 3 && records[n - 3].symbol == '=' && records[n - 2].symbol == '/' &&
        records[n - 1].symbol == '|')
        n -= 3;
    return n;
}

int prp_durations_pitch(PrpRecord* records, int count, const PrpPhoneTable& table) {
    // The order is fixed: new commas must be there for the codes, the durations need codes and
    // flags, and the pitch moves in proportion to the final durations.
    split_long_phrases(records, count, table);
    intonation_codes(records, count);
    durations(records, count, table);
    pitch(records, count);
    return count;
}

void prp_phone_payload(const PrpRecord& r, const PrpPhoneTable& table, uint8_t out[12]) {
    std::memset(out, 0, 12);
    out[0] = 1; // one part, little-endian
    const int row = prp_phone_row(table, r.symbol);
    // A symbol without a row leaves with the code of the pause.
    const char* code = row < kPrpPhoneRows ? kPrpOutputCodes[row] : "# ";
    out[2] = static_cast<uint8_t>(code[0]);
    out[3] = static_cast<uint8_t>(code[1]);
    out[4] = r.startPitch;
    out[8] = r.duration;
    // Holds the change over the phone as a signed byte, so 65 to 60 is stored as -5.
    out[9] = static_cast<uint8_t>(static_cast<int8_t>(r.endPitch - r.startPitch));
}

} // namespace pol
