// The prosody task ipri: prosodic codes of syllabified words, the worked
// examples of phones with their durations and pitch, punctuation pauses,
// held items in their places, the sentence limits, other voices and the
// interrupt; the SYC_PHO payload layout.
#include <string>
#include <vector>

#include "ItaPhonetics.h"
#include "ItaProsody.h"
#include "ItaWiredTask.h"
#include "italian/Ipri.h"
#include "italian/ItaPhoneCodes.h"

using namespace ita_test;

namespace {

// Checks the prosody rules at three levels. Tables of cases and worked examples call the code and
// phone functions directly; the Ipri fixture feeds items to the wired task, runs it and compares
// what comes out as one line of text; the last test sends real words through transcription, stress
// and syllables into the same functions. Expected pitches depend on the state left by the phones
// before, so the order of words and items within a test matters.
struct CodeCase {
    const char* syllabified;
    const char* tag;
    const char* next;
    const char* code;
};

class ProsodicCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ProsodicCode, WordGetsItsCode) {
    const CodeCase& c = GetParam();
    // Both sides compare as text, since the function returns a std::string; the word is printed on
    // failure because several cases share the same code.
    EXPECT_EQ(ita::pri_prosodic_code(c.syllabified, c.tag, c.next), c.code) << c.syllabified;
}

// The "k 'a . z a " rows hold the word fixed and vary only the tags, so their third figure shows
// the boundary rule alone. The other rows vary the syllables: stress on the last vowel gives a
// first figure of 1, a double consonant after the stressed vowel gives a second figure of 2, and
// two dots after the mark give a first figure of 3.
INSTANTIATE_TEST_SUITE_P(Words, ProsodicCode,
                         ::testing::Values(CodeCase{"k 'a . z a ", "CN", nullptr, "203"},
                                           CodeCase{"l a ", "FW", "CN", "000"},
                                           CodeCase{"k 'a . z a ", "CN", "CW", "200"},
                                           CodeCase{"b 'E l . l a ", "CW", ".", "223"},
                                           CodeCase{"tS 'i t . t a ", "CW", "?", "224"},
                                           CodeCase{"p 'a ts . ts o ", "CW", nullptr, "113"},
                                           CodeCase{"k 'a . z a ", "CW", "FC", "201"},
                                           CodeCase{"k 'a . z a ", "CW", ",", "202"},
                                           CodeCase{"k 'a . z a ", nullptr, "FC", "200"},
                                           CodeCase{"tS i t . t 'a ", "CW", nullptr, "103"},
                                           CodeCase{"s p 'o r t ", "CW", nullptr, "113"},
                                           CodeCase{"'a . l b e . r i ", "CW", nullptr, "303"}));

// "code start duration change" per phone.
std::string Phones(const std::vector<ita::ItaPhone>& phones) {
    std::string s;
    for (const auto& p : phones) {
        if (!s.empty()) s += ", ";
        // Takes exactly two characters, so the blank of a one-letter code stays and the expected
        // strings show two spaces after it.
        s += std::string(p.code, 2) + " " + std::to_string(p.startPitch) + " " +
             std::to_string(p.duration) + " " + std::to_string(p.pitchChange);
    }
    return s;
}

TEST(PriEmit, WorkedExamples) {
    // A new state carries no pitch, and k is voiceless, so the stressed vowel starts at its
    // default 175 and falls to 150. Its length is 71 * 24 / 10 = 170; the last vowel before the
    // pause gets 71 * 22 / 10 = 156.
    ita::PitchState p;
    std::vector<ita::ItaPhone> out;
    ita::pri_emit_word("203", "k 'a . z a ", p, out);
    EXPECT_EQ(Phones(out), "k  0 80 0, a  175 170 -25, z  150 68 0, a  150 156 0");

    // One state runs through all three words, so it is reset only here. The second word ends on a
    // move from 205 to 190, which is why b and the stressed E of the third start at 190 and not at
    // the default 175.
    p = {};
    out.clear();
    ita::pri_emit_word("000", "l a ", p, out);
    ita::pri_emit_word("200", "k 'a . z a ", p, out);
    ita::pri_emit_word("223", "b 'E l . l a ", p, out);
    EXPECT_EQ(Phones(out), "l  175 50 0, a  175 71 0, k  0 80 0, a  190 170 15, z  205 68 0, "
                           "a  205 71 -15, b  190 71 0, E  190 105 -40, l  150 50 0, "
                           "l  150 50 0, a  150 156 0");

    p = {};
    out.clear();
    // Both t phones clear the running pitch, yet the last vowel starts at 230: it finds the target
    // of the stressed i, which the consonants leave in place, and rises to 240.
    ita::pri_emit_word("224", "tS 'i t . t a ", p, out);
    EXPECT_EQ(Phones(out), "tS 0 104 0, i  205 98 25, t  0 75 0, t  0 75 0, a  230 156 10");
}

TEST(PriEmit, PhonePayloadIsLaidOutAtItsOffsets) {
    const std::vector<uint8_t> b = ita::pri_phone_payload({{'a', ' ', 0}, 175, 170, -25});
    ASSERT_EQ(b.size(), 12u);
    // The start of 175 fits in the low byte, so offset 5 is 0; the change of -25 is stored as
    // 0xE7.
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 0, 'a', ' ', 175, 0, 0, 0, 170, 0xE7, 0, 0}));
}

class Ipri : public ItaWired {
  protected:
    // "code start/duration/change" per phone, SIL n, [kind] for others.
    static std::string Line(const std::vector<sonaro_test::TaskOut>& out) {
        std::string s;
        for (const auto& o : out) {
            if (!s.empty()) s += ", ";
            if (o.kind == SYC_PHO && o.data.size() == 12) {
                // Reads the payload back by the offsets that pri_phone_payload writes; the change
                // must go through int8_t, or a fall of 25 would print as 231.
                s += std::string(reinterpret_cast<const char*>(o.data.data() + 2), 2) + " " +
                     std::to_string(o.data[4] | o.data[5] << 8) + "/" + std::to_string(o.data[8]) +
                     "/" + std::to_string(static_cast<int8_t>(o.data[9]));
            } else if (o.kind == SYC_SIL) {
                s += "SIL " + std::to_string(o.value);
            } else {
                s += "[" + std::to_string(o.kind) + "]";
            }
        }
        return s;
    }
    // Sends the cells in order and then the sentence mark, which makes the task work on the
    // waiting words; the mark itself comes out last as [100].
    std::string Sentence(const std::vector<std::string>& cells) {
        for (const std::string& c : cells)
            Put(SYC_ITA_HLP, c);
        PutInline(SYC_SGM, kSentenceMark);
        Run();
        return Line(TakeItems());
    }
};

// Gives the same phones as the three-word example of PriEmit, which shows that the task derives
// the codes 000, 200 and 223 from the tags and keeps one pitch state over the sentence.
TEST_F(Ipri, WordsBecomePhonesThenTheMarkFollows) {
    Open(ita::IpriRow());
    EXPECT_EQ(Sentence({Word("la", "FW", "la"), Word("casa", "CN", "k'aza"),
                        Word("bella", "CW", "b'Ella"), Punct(".", "yes")}),
              "l  175/50/0, a  175/71/0, k  0/80/0, a  190/170/15, z  205/68/0, a  205/71/-15, "
              "b  190/71/0, E  190/105/-40, l  150/50/0, l  150/50/0, a  150/156/0, SIL 1000, "
              "[100]");
}

TEST_F(Ipri, PunctuationGivesPausesAndResetsThePitch) {
    Open(ita::IpriRow());
    // Four marks go in but only one pause phone and two silences come out, so one of the marks
    // sends nothing.
    EXPECT_EQ(Sentence({Punct(","), Punct(".", "maybe"), Punct("."), Punct(";")}),
              "#  0/200/0, SIL 1000, SIL 1000, [100]");
    // After the comma the word starts from 0 again: the stressed vowel
    // takes its default start.
    const std::string comma = HlpPayload({{kPunct, ","}, {kTag, ","}});
    // The comma gives the first word the code 202, hence 220 to 225 and a last vowel rising to
    // 230. The second word ends the sentence and gets 203, hence 175 to 150.
    EXPECT_EQ(Sentence({Word("casa", "CN", "k'aza"), comma, Word("casa", "CN", "k'aza")}),
              "k  0/80/0, a  220/170/5, z  225/68/0, a  225/156/5, #  0/200/0, k  0/80/0, "
              "a  175/170/-25, z  150/68/0, a  150/156/0, [100]");
}

TEST_F(Ipri, HeldItemsKeepTheirPlaceBetweenThePhones) {
    Open(ita::IpriRow());
    Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    PutInline(SYC_PRO, 5);
    PutInline(SYC_SGM, 47u << 16); // stocked: does not end the sentence
    Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    PutInline(SYC_FLUSH, 0);
    Run();
    // The second "la" is the last word before the flush, so its vowel is lengthened to 156, while
    // the first keeps 71.
    EXPECT_EQ(Line(TakeItems()),
              "l  175/50/0, a  175/71/0, [20], [100], l  175/50/0, a  175/156/0, [125]");
}

TEST_F(Ipri, WordWithoutTranscriptionIsReportedAndSendsNothing) {
    Open(ita::IpriRow());
    // The word has no third argument, so there is no transcription to work on; only the mark comes
    // out.
    EXPECT_EQ(Sentence({Word("casa", "CN")}), "[100]");
    EXPECT_NE(Trace().find("PROSODIA/SYC_PRI (471): failed to transcribe \"\"\n"),
              std::string::npos);
}

TEST_F(Ipri, ControlItemsPassWhileNoWordWaits) {
    Open(ita::IpriRow());
    PutInline(SYC_PRO, 1);
    // Neither a mark nor a flush is sent: with no word waiting, the item must not be held back.
    Run();
    EXPECT_EQ(Line(TakeItems()), "[20]");
}

TEST_F(Ipri, ManyCellsForceAPass) {
    Open(ita::IpriRow());
    for (int i = 0; i < 170; ++i)
        Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    Run();
    auto out = TakeItems();
    // Each "la" gives two phones. Without a mark or flush, 166 of the 170 words have been sent
    // when the run ends, so the pass was forced by the number of cells.
    EXPECT_EQ(out.size(), 2u * 166);
}

TEST_F(Ipri, OtherVoicePassesEverything) {
    Open(ita::IpriRow(), false);
    Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    PutInline(SYC_FLUSH, 0);
    Run();
    auto out = TakeItems();
    // The cell and the flush come out one for one; a cell turned into phones would give three
    // items.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, SYC_ITA_HLP);
}

TEST_F(Ipri, InterruptDropsTheSentence) {
    Open(ita::IpriRow());
    Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    Put(SYC_TXT, "held");
    // The task must take in the word and the text before the interrupt, so that there is something
    // to drop; afterwards only the new flush comes out.
    Run();
    EXPECT_EQ(ita::pri_intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    PutInline(SYC_FLUSH, 0);
    Run();
    EXPECT_EQ(Line(TakeItems()), "[125]");
}

TEST_F(Ipri, VoiceChangeEndsTheSentenceFirst) {
    Open(ita::IpriRow());
    Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    PutInline(SYC_VOX, 1);
    Put(SYC_ITA_HLP, Word("la", "FW", "la"));
    Run();
    auto out = TakeItems();
    // The first two items are the phones of the first "la", sent ahead of the voice change without
    // any flush; the second "la" passes as a cell under the new voice.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2].kind, SYC_VOX);
    EXPECT_EQ(out[3].kind, SYC_ITA_HLP); // Ana is not Italian
}

} // namespace

namespace {

// Every phone the chain's rules make of a word list is in the code table,
// which voices take their phones from.
TEST(ItaPhoneCodes, EveryPhoneOfTheRulesIsInTheTable) {
    // The accented letters are single Latin-1 bytes, à as E0 and é as E9.
    for (const char* w : {"casa", "raggio", "figlio", "citt\xE0", "perch\xE9", "pizza", "gnocchi",
                          "scienza", "quando", "uomo", "azione", "zero", "jazz", "whisky"}) {
        char g[768], st[768], sy[768];
        // Each step reads the buffer filled by the one before, so the order is fixed; the limit
        // passed is one less than the buffer size.
        ita::ita_g2p(w, g, 767);
        ita::ita_stress(g, st, nullptr, nullptr, 767);
        ita::ita_syllabify(st, sy, 767);
        ita::PitchState p;
        std::vector<ita::ItaPhone> out;
        ita::pri_emit_word(ita::pri_prosodic_code(sy, "CW", nullptr), sy, p, out);
        // Without this check a word that yields no phones would pass, since the loop below would
        // have nothing to test.
        EXPECT_FALSE(out.empty()) << w;
        for (const auto& ph : out)
            EXPECT_NE(ita::FindItaPhoneCode(std::string(ph.code, 2)), nullptr) << w;
    }
    // Fixes the silence entry in first place, so reordering the table fails here.
    EXPECT_STREQ(ita::ItaPhoneCodes()[0].code, "# ");
    EXPECT_NE(ita::FindItaPhoneCode(std::string(ita::pri_pause_phone().code, 2)), nullptr);
}

} // namespace
