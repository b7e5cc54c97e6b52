// sorb as a task between two item rings: sentences closed by punctuation,
// boundary items and limits; the items it writes (phones, pauses and
// silences, marks, text items, held items) and their bursts; the
// country-862 tap; voices that are not Spanish; resets; replay words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/VOX/Voice.h"
#include "ppx/PpxContext.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"
#include "sorb/Sorb.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbPipeline.h"
#include "sorb/SorbState.h"

namespace {

// The values serve as indexes into the flags Open passes, and as the voice numbers carried by
// SYC_VOX items and SYC_INT_RESET.
enum Voice { kSpain = 0, kVenezuela = 1, kBrazil = 2 };

// An HLP payload with a word (or punctuation) string.
std::string Hlp(const std::string& text, bool punctuation) {
    // The header starts as zeros and one byte is set to 1, the text's position in the string area
    // that follows. Position 0 there holds an empty string, so the field left at zero points to
    // that. For "casa" the area is one zero, four letters and a closing zero.
    std::string p(HLP_HEADER_SIZE, '\0');
    p[punctuation ? HLP_OFF_PUNCT : HLP_OFF_WORD] = 1;
    p += '\0';
    p += text;
    p += '\0';
    return p;
}

// A replay record: one-byte offsets at 7, 9, 11, 13 of the four strings.
std::string Preproc(const char* fallback, const char* phones, const char* text, const char* tag) {
    std::string p(16, '\0');
    // Writes the current size as the string's offset before appending it; a null string leaves its
    // offset at 0. The offset is a single byte, so strings have to start below 256. For "x",
    // "K/A/S/A", "casa" and "NN" the offsets are 16, 18, 26 and 31.
    auto add = [&p](int slot, const char* s) {
        if (s == nullptr) return;
        p[static_cast<size_t>(slot)] = static_cast<char>(p.size());
        p += s;
        p += '\0';
    };
    add(7, fallback);
    add(9, phones);
    add(11, text);
    add(13, tag);
    return p;
}

// Runs the sorb row between two rings: tests put items in with Word, Punct, Words or Put, call
// Exec, then compare what Out or TakeItems returns. Nothing is processed until Exec, so items put
// together are handled in one go.
class SorbTaskTest : public sonaro_test::WiredRow {
  protected:
    void Open(int voice, std::vector<std::string> args = {}) {
        // A failed ASSERT here returns from Open only; the calling test goes on to its next line.
        ASSERT_EQ(VoiceLoad(sonaro_test::TestData("voix.dsc").c_str()), 1);
        // Only the chosen voice gets flag 1, the other two get 2. The name "sorb" goes in front of
        // the options, so a test passes just its own, such as "/L".
        std::vector<uint8_t> flags = {2, 2, 2};
        flags[static_cast<size_t>(voice)] = 1;
        args.insert(args.begin(), "sorb");
        OpenRow(sorb::SorbRow(), flags, args);
    }
    // A reference to the task's live state, so tests can set fields such as replayMode or prosody
    // as well as read them.
    sorb::SorbTask& S() { return *static_cast<sorb::SorbTask*>(SycGetPrivateData(&task_)); }
    void Word(const std::string& w) { Put(SYC_SPA_HLP, Hlp(w, false)); }
    void Punct(const std::string& p) { Put(SYC_SPA_HLP, Hlp(p, true)); }
    void Words(const std::string& text) {
        std::string w;
        // The added blank closes the last word. A mark counts as punctuation only when it stands
        // alone: "casa ." gives a word and a point, "casa." would give one word.
        for (char c : text + " ") {
            if (c != ' ') {
                w += c;
            } else if (!w.empty()) {
                if (w == "." || w == "?" || w == "!" || w == ",")
                    Punct(w);
                else
                    Word(w);
                w.clear();
            }
        }
    }
    // What the task put, one token per item: phone names (a "/0" for no
    // parts), pause phones "#:50", "SIL:75", marks "M40", other kinds [k].
    static std::string Summary(const std::vector<sonaro_test::TaskOut>& out) {
        std::string s;
        for (const auto& o : out) {
            std::string t;
            // The phone's name is two characters at bytes 2 and 3, with a blank second one cut. A
            // zero first byte is what prints as "/0".
            if (o.kind == SYC_PHO && o.data.size() >= 8) {
                std::string name(o.data.begin() + 2, o.data.begin() + 4);
                if (name[1] == ' ') name.resize(1);
                t = name;
                if (name == "#" || name == "^") t += ":" + std::to_string(o.data[8]);
                if (o.data[0] == 0) t += "/0";
            } else if (o.kind == SYC_SIL) {
                t = "SIL:" + std::to_string(o.value);
            } else if (o.kind == SYC_SGM) {
                // The mark's number sits in the upper 16 bits; the lower half is left out of the
                // summary.
                t = "M" + std::to_string(o.value >> 16);
            } else {
                t = "[" + std::to_string(o.kind) + "]";
            }
            s += (s.empty() ? "" : " ") + t;
        }
        return s;
    }
    // Taking the items empties the output, so a second call in the same test shows only what came
    // after the first.
    std::string Out() { return Summary(TakeItems()); }
};

TEST_F(SorbTaskTest, RowAndOpen) {
    EXPECT_STREQ(sorb::SorbRow().name, "sorb\t1.3.4\t14/12/95 (Sorbena)");
    Open(kSpain);
    EXPECT_EQ(S().active, 1);
    EXPECT_EQ(S().country, 724);
    EXPECT_EQ(S().textItems, 0);
}

TEST_F(SorbTaskTest, OneWordSentenceEndsWithPauseSilenceAndSentenceSilence) {
    Open(kSpain);
    Word("casa");
    // No punctuation was put, so the flush itself closes the sentence. It also comes out as the
    // final [125], after the sentence silence; sentences closed by a mark end at SIL:1000.
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Out(), "K A: S A #:50 SIL:75 M40 SIL:1000 [125]");
}

TEST_F(SorbTaskTest, QuestionEndsWithAShortPauseAndALongSilence) {
    Open(kSpain);
    Words("casa ?");
    Exec();
    EXPECT_EQ(Out(), "K A: S A ^:50 SIL:390 M40 SIL:1000");
}

TEST_F(SorbTaskTest, Country862SuppressesTheTAfterR) {
    Open(kVenezuela);
    EXPECT_EQ(S().country, 862);
    Words("carta .");
    Exec();
    // The T is still written, but with no parts ("T/0"); the phones around it are those of the
    // Spanish voice in the next test.
    EXPECT_EQ(Out(), "K A: R T/0 A #:50 SIL:75 M40 SIL:1000");
}

TEST_F(SorbTaskTest, OtherCountriesKeepTheT) {
    Open(kSpain);
    Words("carta .");
    Exec();
    EXPECT_EQ(Out(), "K A: R T A #:50 SIL:75 M40 SIL:1000");
}

TEST_F(SorbTaskTest, PhonesLeaveInBurstsOfTen) {
    Open(kSpain);
    sorb::SorbTask& s = S();
    int n = 0;
    // Puts 25 phones of four values each straight into the prosody stream, so no text stage is
    // involved. Three calls are needed: 10 phones, 10 phones, then the last 5 with the sentence
    // silence, which makes 6 items. outputPending stays 1 until the stream is finished.
    for (int i = 0; i < 25; ++i)
        for (int32_t v : {5004, 72, 0, 0})
            s.prosody[n++] = v;
    s.prosody[n] = sorb::kEnd;
    s.outputPosition = 0;
    sorb::EmitPhones(s);
    EXPECT_EQ(TakeItems().size(), 10u);
    EXPECT_EQ(s.outputPending, 1);
    sorb::EmitPhones(s);
    EXPECT_EQ(TakeItems().size(), 10u);
    sorb::EmitPhones(s);
    const auto last = TakeItems();
    ASSERT_EQ(last.size(), 6u);
    EXPECT_EQ(last.back().kind, SYC_SIL);
    EXPECT_EQ(last.back().value, 1000u);
    EXPECT_EQ(s.outputPending, 0);
}

// The context adjustments on a stream written by hand.
TEST_F(SorbTaskTest, DurationsByNeighbours) {
    Open(kSpain);
    sorb::SorbTask& s = S();
    const std::vector<int32_t> stream = {
        5026, 100, 100, 100, 100, 100, // A
        5017, 41,  0,   0,             // R between vowels: x 0.6
        5026, 100, 100, 100, 100, 100, // A before L: x 0.8
        5019, 66,  0,   0,             // L
        5027, 100, 100, 100, 100, 100, // E after L: x 0.8, before the pause: x 1.25
        5000, 50,  0,   0,  sorb::kEnd};
    // An A or E takes six values here and the others four, so the items start at 0, 6, 10, 16, 20
    // and 26, and the value checked is the one after each start. Products are cut, not rounded: 41
    // x 0.6 = 24.6 gives 24 and 66 x 1.15 = 75.9 gives 75.
    std::copy(stream.begin(), stream.end(), s.prosody);
    sorb::FinishProsody(s);
    EXPECT_EQ(s.prosody[7], 24);   // 41 x 0.6
    EXPECT_EQ(s.prosody[11], 80);
    EXPECT_EQ(s.prosody[17], 75);  // L between vowels: 66 x 1.15
    EXPECT_EQ(s.prosody[21], 100); // 100 x 1.25 x 0.8
    TakeItems();
}

TEST_F(SorbTaskTest, TheBoundaryItemWaitsForTheLastBurst) {
    Open(kSpain);
    Words("la casa blanca");
    PutInline(SYC_FLUSH, 0);
    Exec();
    const std::string out = Out();
    // The last 14 characters are the sentence silence and the flush. The sentence has more than
    // ten phones, so a flush passed on after the first burst would land in the middle of it.
    EXPECT_EQ(out.substr(out.size() - 14), "SIL:1000 [125]") << out;
}

TEST_F(SorbTaskTest, SeventyWordsForceAnEndWithTheReport) {
    Open(kSpain);
    // No punctuation or boundary item is put, so only the word limit can close this sentence.
    for (int i = 0; i < 70; ++i)
        Word("sal");
    Exec();
    const std::string out = Out();
    EXPECT_NE(Trace().find("trop de mot dans une phrase"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 8), "SIL:1000");
    Word("sal");
    Exec();
    EXPECT_EQ(S().wordCount, 1); // the seventy-first opens a new sentence
}

TEST_F(SorbTaskTest, ALongTextForcesAnEnd) {
    Open(kSpain);
    // 40 words stay under the seventy-word limit, so the length limit must act. With one extra
    // character per word, as the 901 for 900 letters in the next test shows, the text comes to
    // 1,000.
    for (int i = 0; i < 40; ++i)
        Word(std::string(24, 'a'));
    Exec();
    EXPECT_NE(Trace().find("phrase trop longue"), std::string::npos);
}

TEST_F(SorbTaskTest, AnHlpItemLargerThanARecordIsReadWhole) {
    Open(kSpain);
    Word(std::string(900, 'a'));
    Exec();
    EXPECT_EQ(S().textLength, 901);
    EXPECT_EQ(S().wordCount, 1);
}

TEST_F(SorbTaskTest, AnItemPastTheTextLimitEndsTheRun) {
    Open(kSpain);
    // Unlike a sentence that grows too long, which is closed and spoken, a single item of 1,025
    // bytes stops the task: the last item out is SYC_FIN with the exit code.
    Put(SYC_PTM_WORD, std::string(1025, 'a'));
    Exec();
    EXPECT_NE(Trace().find("depasse la longueur maximale"), std::string::npos);
    const auto out = TakeItems();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().kind, SYC_FIN);
    EXPECT_EQ(out.back().value, static_cast<uint32_t>(sorb::kExitSentence));
}

TEST_F(SorbTaskTest, AForeignItemComesAfterItsWord) {
    Open(kSpain);
    Word("sol");
    PutInline(SYC_LANG, 7);
    Words("y mar .");
    Exec();
    const std::string out = Out();
    // Inside a sentence the item is held until the phones of the word before it are out, hence
    // directly after the L of sol. Its place is found from that L, two characters further on.
    EXPECT_EQ(out.find("[2]"), out.find("L [2]") + 2) << out;
    PutInline(SYC_LANG, 8); // between sentences: at once
    Exec();
    EXPECT_EQ(Out(), "[2]");
}

TEST_F(SorbTaskTest, OtherVoicesPassEverything) {
    Open(kBrazil);
    EXPECT_EQ(S().active, 0);
    Words("casa .");
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = TakeItems();
    // The word, the point and the flush come out as the three items that went in, with no phones
    // or silences added.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, SYC_SPA_HLP);
    EXPECT_EQ(out[2].kind, SYC_FLUSH);
}

TEST_F(SorbTaskTest, ClearEmptiesTheTextButKeepsTheWordCount) {
    Open(kSpain);
    Word("casa");
    Exec();
    // The clear drops the text but leaves wordCount at 1. The following flush therefore still
    // closes a sentence: M40 and the sentence silence come out with no phones before them.
    ASSERT_EQ(sorb::SorbInterrupt(&task_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(S().wordCount, 1);
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Out(), "M40 SIL:1000 [125]");
}

TEST_F(SorbTaskTest, ResetWithAVoiceSetsItsCountry) {
    Open(kSpain);
    int venezuela = kVenezuela, brazil = kBrazil;
    // The interrupt's argument points to the voice number. A voice that is not Spanish clears
    // active, and an unknown code such as 99 returns 0.
    ASSERT_EQ(sorb::SorbInterrupt(&task_, SYC_INT_RESET, &venezuela), 1);
    EXPECT_EQ(S().country, 862);
    sorb::SorbInterrupt(&task_, SYC_INT_RESET, &brazil);
    EXPECT_EQ(S().active, 0);
    EXPECT_EQ(sorb::SorbInterrupt(&task_, 99, nullptr), 0);
}

TEST_F(SorbTaskTest, VoiceChangeKeepsTheCountry) {
    Open(kSpain);
    // A voice item is passed on ([10]) but leaves country as it was; in the reset test above, the
    // interrupt does change it.
    PutInline(SYC_VOX, kVenezuela);
    Exec();
    EXPECT_EQ(S().country, 724);
    EXPECT_EQ(Out(), "[10]");
}

TEST_F(SorbTaskTest, SmallAndHighMarksAreDroppedAndMark34EndsReplay) {
    Open(kSpain);
    PutInline(SYC_SGM, 43u << 16);
    PutInline(SYC_SGM, 127u << 16);
    Exec();
    EXPECT_EQ(Out(), "");
    // Replay mode is set by hand, so the test needs no replay record to show mark 34 ending it.
    S().replayMode = 1;
    PutInline(SYC_SGM, 34u << 16);
    Exec();
    EXPECT_EQ(S().replayMode, 0);
}

TEST_F(SorbTaskTest, OptionLWritesWordTextItemsAndMarks) {
    Open(kSpain, {"/L"});
    Words("casa .");
    Exec();
    const auto out = TakeItems();
    bool found = false;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto& d = out[i].data;
        // Looks for the record of type 34 whose byte 2 is 2. The same two numbers make up the mark
        // searched for further down, (34 << 16) | 2, which ties the mark to this record.
        if (out[i].kind != SYC_PREPROC || d.size() < 16 || d[0] != 34 || d[2] != 2) continue;
        found = true;
        ASSERT_EQ(d[4], 5);
        // Offsets are 16 bits, low byte first, from byte 6 on. Slot 4 ends at byte 15, which is
        // why records under 16 bytes are skipped above.
        auto slot = [&d](int k) { return d[6 + 2 * k] | d[7 + 2 * k] << 8; };
        auto str = [&d](int off) { return std::string(reinterpret_cast<const char*>(d.data() + off)); };
        EXPECT_EQ(slot(1), 0);
        EXPECT_EQ(slot(2), 0);
        EXPECT_EQ(str(slot(0)), "casa");
        EXPECT_EQ(str(slot(3)), " AMB_SUST_VERB");
        EXPECT_EQ(str(slot(4)), "27");
        bool mark = false;
        // The search starts behind the record because the mark has to follow it.
        for (size_t j = i + 1; j < out.size() && !mark; ++j)
            mark = out[j].kind == SYC_SGM && out[j].value == ((34u << 16) | 2);
        EXPECT_TRUE(mark);
    }
    EXPECT_TRUE(found);
}

TEST_F(SorbTaskTest, ProperNamesAreFramedAndWritten) {
    Open(kSpain);
    Words("vi a Juan .");
    Exec();
    const auto out = TakeItems();
    std::string s = Summary(out);
    EXPECT_NE(s.find("M24 X"), std::string::npos) << s;
    bool ortho = false;
    // The explicit length 5 keeps the closing zero in the comparison; without it the string would
    // end at "juan" and never match the item's data.
    for (const auto& o : out)
        ortho |= o.kind == SYC_ORTHO && std::string(o.data.begin(), o.data.end()) == std::string("juan\0", 5);
    EXPECT_TRUE(ortho);
    EXPECT_NE(s.find("[15] M25"), std::string::npos) << s;
}

TEST_F(SorbTaskTest, ReplayWordsWithPhonesAndMalformedRecords) {
    Open(kSpain);
    // This record switches the task to replay, so the word item after it adds nothing to the
    // output, while the flush still closes the sentence.
    Put(SYC_PREPROC, Preproc("x", "K/A/S/A", "casa", "NN"));
    Word("ignorada"); // ignored in replay mode
    PutInline(SYC_FLUSH, 0);
    Exec();
    // The stream stresses the vowel its prosodic word's stress code names.
    EXPECT_EQ(Out(), "K A: S A #:50 SIL:75 M40 SIL:1000 [125]");
    std::string bad = Preproc("x", "K", "casa", "NN");
    // Byte 11 is the text offset. The record is 28 bytes long, so 38 points beyond its end. The
    // second bad record, of 5 bytes, is too short even for the offsets; neither one counts as a
    // word.
    bad[11] = static_cast<char>(bad.size() + 10); // outside the record
    Put(SYC_PREPROC, bad);
    Put(SYC_PREPROC, std::string(5, '\x01'));
    Exec();
    EXPECT_NE(Trace().find("SYC_PREPROC mal forme"), std::string::npos);
    EXPECT_EQ(S().wordCount, 0);
}

TEST_F(SorbTaskTest, ExceptionItemsSpeakTheirPhones) {
    Open(kSpain);
    // 1,292-byte exception payload: gram 0, phone, reglo, ortho, pars.
    SycItem e = ExceptMake(&up_, "", "K/AA/N/S/A/S", "", "Kansas", "");
    ASSERT_EQ(e.kind, SYC_EXCEPT);
    // The exception is already a complete item, so it is put directly. Its phones are used as
    // given: the doubled AA comes out as the long A:.
    SycPut(&up_, &e);
    Punct(".");
    Exec();
    EXPECT_EQ(Out(), "K A: N S A S #:50 SIL:75 M40 SIL:1000");
}

} // namespace
