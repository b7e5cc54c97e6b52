// The Russian voice Nsh (made from festvox-ru) through the engine process,
// against festival's own Russian rendering with festival's own timing: each
// of ten sentences goes in as phones, festival's own segments and durations for
// it mapped back onto the engine's codes through the voice's map (the first
// code cut from each corpus phone), through the Russian channel without its
// text modules. Each rendering is nearer (DTW over MFCCs) to festival's
// rendering of the same sentence than to its rendering of any other. (The
// same sentences as text, through the Russian data: RussianTextVoiceTest.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "RealVoiceSession.h"
#include "buildvoice/PhoneMap.h"
#include "speechcompare/ReferenceRendering.h"
#include "speechcompare/SpeechDistance.h"

namespace {

using namespace synthetic_voice;

// Ten everyday sentences, UTF-8 for festival.
const char* const kSentences[] = {
    "Мама мыла раму.",
    "Завтра утром мы поедем на дачу.",
    "Поезд отправляется со второй платформы.",
    "Моя сестра работает в библиотеке.",
    "Вечером мы смотрели новый фильм.",
    "Дети играют в саду за школой.",
    "Я купил хлеб, молоко и сыр.",
    "Зимой в горах много снега.",
    "Врач сказал, что мне нужно отдохнуть.",
    "В понедельник начинаются занятия.",
};

// Festival's segments of `text` (corpus phone, end in seconds) and its WAV
// at `wav`, by festival in batch mode.
std::vector<std::pair<std::string, double>> FestivalSegments(const std::string& text,
                                                             const fs::path& dir,
                                                             const fs::path& wav) {
    const fs::path scm = dir / "say.scm", segs = dir / "say.segs";
    {
        std::ofstream s(scm);
        s << "(voice_msu_ru_nsh_clunits)\n(set! utt (SynthText \"" << text << "\"))\n"
          << "(utt.save.segs utt \"" << segs.string() << "\")\n"
          << "(utt.save.wave utt \"" << wav.string() << "\" 'riff)\n";
    }
    fs::remove(segs);
    const std::string cmd = "festival -b '" + scm.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << text;
    std::vector<std::pair<std::string, double>> out;
    std::ifstream in(segs);
    bool body = false;
    for (std::string line; std::getline(in, line);) {
        if (!body) {
            body = line == "#";
            continue;
        }
        std::istringstream l(line);
        double end = 0;
        int colour = 0;
        std::string phone;
        if (l >> end >> colour >> phone) out.push_back({phone, end});
    }
    return out;
}

// The segments as an in-text phone sequence, pitch falling from 130 Hz to
// 100 Hz; each corpus phone as the first code of the map cut from it,
// written as the phonetic input's label of that code.
std::string ProsoText(const std::vector<std::pair<std::string, double>>& segs,
                      const std::map<std::string, std::string>& codeOf, std::string* unknown) {
    std::ostringstream s;
    s << "\\proso{";
    double start = 0;
    for (size_t i = 0; i < segs.size(); ++i) {
        const auto& [phone, end] = segs[i];
        const int ms = static_cast<int>((end - start) * 1000 + 0.5);
        start = end;
        const auto it = codeOf.find(phone);
        if (it == codeOf.end()) {
            *unknown += phone + " ";
            continue;
        }
        const int from = 130 - static_cast<int>(30 * i / segs.size()),
                  to = 130 - static_cast<int>(30 * (i + 1) / segs.size());
        // A part lasts at most 255 ms: a longer phone (the pauses) takes several.
        s << (i ? " " : "") << it->second << " " << from << " 0";
        for (int left = std::max(ms, 20); left > 0; left -= 250)
            s << " " << std::min(left, 250) << " " << (left <= 250 ? to : from) << " 0";
    }
    s << "}";
    return s.str();
}

TEST(RussianRealVoice, SentencesAsPhonesAreNearestToFestivalsRenderingOfThem) {
    const fs::path voice = fs::path(VOICES_DIR) / "Nsh";
    ASSERT_TRUE(fs::exists(voice / "voix.dsc")) << "Nsh was not made (festvox-ru)";
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(RU_MAP_PATH, &error);
    ASSERT_TRUE(map) << error;
    std::map<std::string, std::string> labelOf{{"#", "#"}};
    for (const ExceptLabel& e : ExceptLabelTable(9, true)) {
        std::string code = e.code;
        if (!code.empty() && code.back() == ' ') code.pop_back();
        labelOf.emplace(code, e.label);
    }
    // Corpus phone -> input label: of its code, or, for a code the input
    // has no label for (the reduced A3 of the corpus's ae), its first
    // fallback's.
    std::map<std::string, std::string> codeOf;
    for (const buildvoice::PhoneRow& row : map->rows) {
        std::string label = labelOf.count(row.code) ? labelOf[row.code] : "";
        for (size_t k = 0; label.empty() && k < row.fallbacks.size(); ++k)
            if (labelOf.count(row.fallbacks[k])) label = labelOf[row.fallbacks[k]];
        if (!label.empty())
            for (const std::string& source : row.sources)
                codeOf.emplace(source, label);
    }
    const fs::path dir = fs::temp_directory_path() / ("ruvoice_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The Russian channel without its text modules: phones in, audio out.
    {
        std::ifstream in(voice / "canaux.dsc");
        std::ofstream out(dir / "canaux.dsc");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("mdl  predoc", 0) == 0 ? "mdl  predoc appr rgl tds waveout" : line)
                << "\n";
    }
    std::vector<std::string> texts;
    std::vector<speechcompare::Frames> festival;
    for (size_t i = 0; i < std::size(kSentences); ++i) {
        const fs::path wav = dir / ("festival" + std::to_string(i) + ".wav");
        const auto segs = FestivalSegments(kSentences[i], dir, wav);
        ASSERT_GT(segs.size(), 5u) << kSentences[i];
        std::string unknown;
        texts.push_back(ProsoText(segs, codeOf, &unknown));
        EXPECT_EQ(unknown, "") << "corpus phones the map does not cut: " << kSentences[i];
        festival.push_back(voicecheck::Mfcc(speechcompare::ReadWav16(wav.string(), &error)));
        ASSERT_GT(festival.back().size(), 50u) << error;
    }
    const Session spoken = Speak("Russian", "rus", voice, dir / "canaux.dsc", dir, texts);
    ASSERT_EQ(spoken.pieces.size(), std::size(kSentences));
    std::vector<speechcompare::Frames> ours;
    for (const WavContent& piece : spoken.pieces) {
        ours.push_back(voicecheck::Mfcc(Samples(piece)));
        ASSERT_GT(ours.back().size(), 50u) << "barely spoken";
    }
    const auto near = speechcompare::CompareSentences(ours, festival);
    for (size_t i = 0; i < near.size(); ++i) {
        std::printf("Nsh: sentence %zu: to festival %.2f/%.2f = %.2f\n", i, near[i].same,
                    near[i].nearestOther, near[i].same / near[i].nearestOther);
        EXPECT_LT(near[i].same, 0.8 * near[i].nearestOther) << kSentences[i];
    }
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
