// french-data's description writer (see FrenchDescription.h).
#include "FrenchDescription.h"

#include <sstream>
#include <unordered_set>

#include "file2sp/F2sPhonemes.h"

namespace frenchdata {
namespace {

// A key in the description's notation: bytes above 126 as \xNN.
std::string ShowKey(const std::string& key) {
    return f2s::ShowPhonemes(key);
}

} // namespace

bool ReadClosedClasses(std::string_view text, std::vector<ClosedWord>* out, std::string* error) {
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::istringstream f(line);
        std::vector<std::string> fields;
        for (std::string w; f >> w;)
            fields.push_back(w);
        if (fields.empty() || fields[0][0] == '#') continue;
        ClosedWord w;
        char* end = nullptr;
        const long cat = fields.size() >= 2 ? std::strtol(fields[1].c_str(), &end, 10) : -1;
        std::string key, bytes;
        if (fields.size() < 2 || fields.size() > 3 || end == nullptr || *end != 0 || cat < 1 || cat > 109 ||
            !WordKey(fields[0], &key) ||
            (fields.size() == 3 && (!f2s::ParsePhonemes(fields[2], &bytes) || bytes.empty()))) {
            *error = "closed classes, line " + std::to_string(lineNo) + ": expected WORD CATEGORY(1-109) [TRANSCRIPTION]";
            return false;
        }
        w.utf8 = fields[0];
        w.category = static_cast<int>(cat);
        if (fields.size() == 3) w.transcription = fields[2];
        out->push_back(std::move(w));
    }
    return true;
}

bool MakeDescription(std::string_view base, const std::vector<ClosedWord>& closed,
                     const std::vector<ListWord>& words, const Transcribe& transcribe,
                     std::string* description, DescriptionCounts* counts, std::string* error) {
    std::string& d = *description;
    d.assign(base);
    if (!d.empty() && d.back() != '\n') d += '\n';
    std::unordered_set<std::string> done;
    auto note = [&](const std::string& word, const std::string& why) {
        ++counts->untranscribed;
        if (counts->reasons.size() < 20) counts->reasons.push_back(word + ": " + why);
    };
    d += "# closed-class words\n";
    for (const ClosedWord& w : closed) {
        std::string key, internal, why;
        WordKey(w.utf8, &key);
        if (!done.insert(key).second) {
            *error = "closed classes: " + w.utf8 + " given twice";
            return false;
        }
        if (!w.transcription.empty()) {
            f2s::ParsePhonemes(w.transcription, &internal);
        } else if (!transcribe(w.utf8, &internal, &why)) {
            *error = "closed classes: no transcription of " + w.utf8 + " (" + why + ")";
            return false;
        }
        d += "word " + ShowKey(key) + " " + f2s::ShowPhonemes(internal) + " " + std::to_string(w.category) + "\n";
        ++counts->closed;
    }
    d += kOpenClassHead;
    d += '\n';
    for (const ListWord& w : words) {
        if (done.count(w.key)) continue;
        std::string internal, why;
        if (!transcribe(w.utf8, &internal, &why)) {
            note(w.utf8, why);
            continue;
        }
        if (internal.size() > 255) {
            note(w.utf8, "transcription longer than a lexicon entry holds");
            continue;
        }
        done.insert(w.key);
        d += "word " + ShowKey(w.key) + " " + f2s::ShowPhonemes(internal) + " " +
             std::to_string(kOpenClassCategory) + "\n";
        ++counts->open;
    }
    return true;
}

} // namespace frenchdata
