// Russian text through the Russian voice Nsh as the install script installs
// it (with the Russian data the build made in its folder), by the engine
// process: the speech is audible and a word's phones come in order with the
// dictionary's stress; every code the Russian chain gives over the words of
// festvox-ru's prompts is one of the voice's codes (each of which reaches a
// real unit, russian_voice_files_tests); and ten sentences are each nearer
// (DTW over MFCCs) to festival's rendering of the same text than to any
// other.
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineSpeech.h"
#include "RealVoiceSession.h"
#include "RussianTextVoice.h"
#include "buildvoice/PhoneMap.h"
#include "speechcompare/ReferenceRendering.h"
#include "speechcompare/SpeechDistance.h"

namespace {

using namespace russian_text;

TEST_F(RussianText, TheInstalledResourceNamesTheCopysOwnDataFolder) {
    std::ifstream in(voice_ / "rsrc.dsc");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nSyc.Russkij.DataDir : " + (voice_ / "russian").string() + "\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(BUILD_DIR), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(voice_ / "NOTICE.russian-data"));
}

TEST_F(RussianText, WordsAreAudibleWithTheirPhonesInOrderAndTheDictionarysStress) {
    // молоко: the rule would stress the second vowel, the dictionary the
    // third; the words around it are clitics and stem-stressed words.
    const Session spoken = Speak("Russian", "rus", voice_, voice_ / "canaux.dsc", dir_,
                                 {kCp1251 + Recode("Мама, молоко.", "CP1251")});
    ASSERT_EQ(spoken.pieces.size(), 1u);
    const std::vector<float> x = Samples(spoken.pieces[0]);
    double energy = 0;
    for (float v : x)
        energy += static_cast<double>(v) * v;
    ASSERT_GT(x.size(), 8000u);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(x.size())), 500.0) << "barely audible";
    std::string heard;
    for (size_t i = 0; i + 1 < spoken.heard.size(); i += 2) {
        std::string code = spoken.heard.substr(i, 2);
        if (code[1] == ' ') code.resize(1);
        if (code == "#" && !heard.empty() && heard.back() == '#') continue;
        heard += (heard.empty() ? "" : " ") + code;
    }
    // мама stressed on its first a; молоко on its last o, the two before it
    // reduced to a (second and first degree before the stress).
    EXPECT_NE(heard.find("m a0 m a4 # m a3 l a1 k o0 #"), std::string::npos) << heard;
}

// The words of the corpus's prompts (a few hundred), as texts of twenty.
std::vector<std::string> PromptWords(size_t count) {
    std::ifstream in(CORPUS_PROMPTS);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::string w;
    for (size_t i = 0; i < text.size() && words.size() < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xD0 || c == 0xD1) {
            w += text.substr(i, 2);
            ++i;
        } else {
            if (w.size() >= 2 && seen.insert(w).second) words.push_back(w);
            w.clear();
        }
    }
    std::vector<std::string> texts;
    for (size_t i = 0; i < words.size(); i += 20) {
        std::string t;
        for (size_t k = i; k < words.size() && k < i + 20; ++k)
            t += words[k] + " ";
        texts.push_back(kCp1251 + Recode(t + ".", "CP1251"));
    }
    return texts;
}

TEST_F(RussianText, EveryCodeTheChainGivesOverAWordListIsOneOfTheVoicesCodes) {
    std::string error;
    const auto map = buildvoice::ReadPhoneMap(RU_MAP_PATH, &error);
    ASSERT_TRUE(map) << error;
    std::set<std::string> own;
    for (const auto& r : map->rows)
        own.insert(r.code);
    const std::vector<std::string> texts = PromptWords(400);
    ASSERT_GE(texts.size(), 15u);
    const auto phones = voicecheck::ChainPhones(SONARO_RUN_PATH, voice_, "rus",
                                                "predoc ini abrev except rppr daravel", texts, "#",
                                                dir_ / "chain", true);
    ASSERT_EQ(phones.size(), texts.size());
    std::set<std::string> said, missing;
    for (size_t i = 0; i < phones.size(); ++i) {
        EXPECT_GT(phones[i].size(), 40u) << "text " << i << " barely converted";
        for (std::string code : phones[i]) {
            if (!code.empty() && code.back() == ' ') code.pop_back();
            said.insert(code);
            if (!own.count(code)) missing.insert(code);
        }
    }
    std::string list;
    for (const auto& m : missing)
        list += m + " ";
    EXPECT_TRUE(missing.empty()) << "codes the voice lacks: " << list;
    EXPECT_GT(said.size(), 40u);
    std::printf("Nsh: %zu codes said over %zu texts\n", said.size(), texts.size());
}

// Ten everyday sentences, UTF-8.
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

TEST_F(RussianText, SentencesAreNearestToFestivalsRenderingOfTheSameText) {
    std::vector<std::string> texts;
    std::vector<speechcompare::Frames> festival;
    std::string error;
    for (const char* s : kSentences) {
        texts.push_back(kCp1251 + Recode(s, "CP1251"));
        // festival's Russian voice reads UTF-8.
        const auto wav = speechcompare::Festival(s, "(voice_msu_ru_nsh_clunits)",
                                                 dir_.string(), &error);
        festival.push_back(voicecheck::Mfcc(wav));
        ASSERT_GT(festival.back().size(), 50u) << s << ": " << error;
    }
    const Session spoken = Speak("Russian", "rus", voice_, voice_ / "canaux.dsc", dir_, texts);
    ASSERT_EQ(spoken.pieces.size(), texts.size());
    std::vector<speechcompare::Frames> ours;
    for (const WavContent& piece : spoken.pieces) {
        ours.push_back(voicecheck::Mfcc(Samples(piece)));
        ASSERT_GT(ours.back().size(), 50u) << "barely spoken";
    }
    // Each sentence a fifth nearer its own rendering than any other.
    const auto near = speechcompare::CompareSentences(ours, festival);
    for (size_t i = 0; i < near.size(); ++i) {
        std::printf("Nsh text: sentence %zu: to festival %.2f/%.2f = %.2f\n", i, near[i].same,
                    near[i].nearestOther, near[i].same / near[i].nearestOther);
        EXPECT_LT(near[i].same, 0.8 * near[i].nearestOther) << kSentences[i];
    }
}

} // namespace
