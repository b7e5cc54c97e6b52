// The control sequence parser on its own: each row gives the text after the
// backslash and the item that must come out (or none), and where scanning
// goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ControlSequence.h"

namespace {

// One row of the parser table. With kind 0 only consumed is still compared; with a payload the
// value fields are ignored; otherwise subKind picks how value is read.
struct CsCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold only letters and
    // digits.
    const char* label;
    std::string text;    // from the backslash on
    int kind;            // 0: no item
    int subKind;         // high half of the value (-1: whole value compared)
    long value;          // low half, or the whole value
    std::string payload; // "" for inline items
    // Includes the closing brace but not the blank after a reading-mode switch: "\S++ a" gives 4.
    size_t consumed;     // characters from the backslash to where scanning goes on
};

class ControlSequenceParse : public ::testing::TestWithParam<CsCase> {};

TEST_P(ControlSequenceParse, GivesItsItem) {
    const CsCase& c = GetParam();
    // A writable copy, because the parser takes a char* and the row is const. It must outlive the
    // checks, since a payload is read through the item's pointer.
    std::string text = c.text;
    SycItem it;
    char* next = ParseControlSequence(text.data(), &it, static_cast<int>(text.size()));
    // Checked before the kind so that rows without an item are covered too. It separates a
    // sequence that is swallowed without effect ("\pause{soon}", 12) from one left as text (1).
    EXPECT_EQ(static_cast<size_t>(next - text.data()), c.consumed);
    ASSERT_EQ(it.kind, c.kind);
    if (c.kind == 0) return;
    // Compared by length, not as a C string, so the zero that ends the audio file name counts:
    // "bell.wav" must come out as 9 bytes.
    if (!c.payload.empty()) {
        ASSERT_GT(it.length, 0);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(it.data), static_cast<size_t>(it.length)),
            c.payload);
        return;
    }
    EXPECT_EQ(it.length, 0);
    // Items whose value is one number, such as a pause in milliseconds, are compared over all 32
    // bits.
    if (c.subKind < 0) {
        EXPECT_EQ(it.value, static_cast<uint32_t>(c.value));
    } else {
        // The value packs two halves: "\speed{100}" gives 11 above and 0xFFCE below, which is -50
        // in 16 bits. Without the int16_t cast below, the low half would read as 65486.
        EXPECT_EQ(static_cast<int>(it.value >> 16), c.subKind);
        EXPECT_EQ(static_cast<int16_t>(it.value & 0xFFFF), c.value);
    }
}

const size_t kOne = 1; // not a sequence: scanning goes on after the backslash

// Expected values follow a few rules. A relative speed s becomes a duration change of 10000 / (100
// + s) - 100: 100 gives -50, -50 gives 100, and -100 would divide by zero, so it is dropped. An
// absolute speed v gives 10000 / v, so 200 gives 50, while tempo only changes sign. A "+" switch
// is 3, and a variant adds to it: 19 is 3 + 16, 35 is 3 + 32. Raw bytes are read lowest first, so
// 01 02 03 04 is 0x04030201, and ff ff 00 00 is 65535 ms, cut to 60000.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlSequenceParse,
    ::testing::Values(
        CsCase{"PauseSeconds", "\\pause{2s}", SYC_SIL, -1, 2000, "", 10},
        CsCase{"PauseMinute", "\\pause{1mn}", SYC_SIL, -1, 60000, "", 11},
        CsCase{"PauseMilliseconds", "\\pause{300ms}", SYC_SIL, -1, 300, "", 13},
        CsCase{"PausePlain", "\\pause{250} b", SYC_SIL, -1, 250, "", 11},
        CsCase{"PauseBoundedToAMinute", "\\pause{90mn}", SYC_SIL, -1, 60000, "", 12},
        CsCase{"PauseHugeBounded", "\\pause{99999999999999s}", SYC_SIL, -1, 60000, "", 23},
        CsCase{"PauseWithoutNumberDropped", "\\pause{soon}", 0, 0, 0, "", 12},
        CsCase{"SpeedToDuration", "\\speed{100}", SYC_PARAM, 11, -50, "", 11},
        CsCase{"VitesseToDuration", "\\vitesse{-50}", SYC_PARAM, 11, 100, "", 13},
        CsCase{"SpeedMinusHundredDropped", "\\speed{-100}", 0, 0, 0, "", 12},
        CsCase{"AbsoluteSpeed", "\\absspeed{200}", SYC_PARAM, 16, 50, "", 14},
        CsCase{"AbsoluteSpeedZeroDropped", "\\absspeed{0}", 0, 0, 0, "", 12},
        CsCase{"BareSpeed", "\\speed x", SYC_PARAM, 11, 0, "", 6},
        CsCase{"BareAbsoluteSpeed", "\\vitesseabs x", SYC_PARAM, 16, 0, "", 11},
        CsCase{"Tempo", "\\tempo{20}", SYC_PARAM, 11, -20, "", 10},
        CsCase{"BarePitch", "\\pitch x", SYC_PARAM, 10, 0, "", 6},
        CsCase{"LongestNameWins", "\\dureeabs{40}", SYC_PARAM, 16, 40, "", 13},
        CsCase{"Gain", "\\gain{-6}", SYC_PARAM, 12, -6, "", 9},
        CsCase{"GainWithoutBracesIsText", "\\gain 5", 0, 0, 0, "", kOne},
        CsCase{"SpellingLevels", "\\S++ a", SYC_SWITCH_TXT, 8, 4, "", 4},
        CsCase{"SpellingPlus", "\\S+\tb", SYC_SWITCH_TXT, 8, 3, "", 3},
        CsCase{"SwitchAtTheEndIsText", "\\S+", 0, 0, 0, "", kOne},
        CsCase{"SwitchBeforeCrLf", "\\N- \r\n", SYC_SWITCH_TXT, 11, 1, "", 3},
        CsCase{"NumberVariant", "\\N+{crd} 3", SYC_SWITCH_TXT, 11, 19, "", 8},
        CsCase{"NumberDigits", "\\N+{dig} 3", SYC_SWITCH_TXT, 11, 35, "", 8},
        CsCase{"DateVariant", "\\D+{mdy} x", SYC_SWITCH_TXT, 9, 19, "", 8},
        CsCase{"DateYear", "\\D+{yr}\n", SYC_SWITCH_TXT, 9, 131, "", 7},
        CsCase{"OneLetterMode", "\\t x", SYC_SWITCH_TXT, 3, 0, "", 2},
        CsCase{"RomanHasNoDoubleMinus", "\\R-- x", 0, 0, 0, "", kOne},
        CsCase{"AlphaWindows1250", "\\alpha{cp1250}", SYC_ALPHA, -1, 18, "", 14},
        CsCase{"AlphaIsoLatin1", "\\alpha{iso8859-1}", SYC_ALPHA, -1, 11, "", 17},
        CsCase{"AlphaIsoLatin2", "\\alpha{ISO8859-2}", SYC_ALPHA, -1, 14, "", 17},
        CsCase{"AlphaWindows1252", "\\alpha{cp1252}", SYC_ALPHA, -1, 11, "", 14},
        CsCase{"AlphaUnknownDropped", "\\alpha{latin1}", 0, 0, 0, "", 14},
        CsCase{"NotifNumber", "\\notif{12}", SYC_NOTIF, -1, 12, "", 10},
        CsCase{"NotifText", "\\notif{KT:5}", SYC_NOTIF, -1, 0, "KT:5", 12},
        CsCase{"RawNotif", "\\raw{124, 0, 01 02 03 04}", SYC_NOTIF, -1, 0x04030201, "", 25},
        CsCase{"RawHexKind", "\\raw{0x7c,0,05}", SYC_NOTIF, -1, 5, "", 15},
        CsCase{"RawSilenceBounded", "\\raw{43, 0, ff ff 00 00}", SYC_SIL, -1, 60000, "", 24},
        CsCase{"RawEndRefused", "\\raw{127, 0, 01}", 0, 0, 0, "", 16},
        CsCase{"RawPurgeRefused", "\\raw{109, 0, 00}", 0, 0, 0, "", 16},
        CsCase{"RawFlushRefused", "\\raw{125, 0, 00}", 0, 0, 0, "", 16},
        CsCase{"RawSignalRefused", "\\raw{50, 4, 01 02 03 04}", 0, 0, 0, "", 24},
        CsCase{"RawUnitReferenceRefused", "\\raw{898, 0, 01}", 0, 0, 0, "", 16},
        CsCase{"RawExceptionRefused", "\\raw{79, 2, 41 42}", 0, 0, 0, "", 18},
        CsCase{"RawOneNumberRefused", "\\raw{124}", 0, 0, 0, "", 9},
        CsCase{"DiacriticsOn", "\\diacr{acc}", SYC_DIACR, -1, 1, "", 11},
        CsCase{"DiacriticsOff", "\\diacr{NON}", SYC_DIACR, -1, 0, "", 11},
        CsCase{"AudioFile", "\\audio{bell.wav}", SYC_SIG_FILE, -1, 0, std::string("bell.wav\0", 9),
               16},
        CsCase{"AudioPathRefused", "\\audio{/etc/passwd}", 0, 0, 0, "", 19},
        CsCase{"AudioParentRefused", "\\audio{..\\x.wav}", 0, 0, 0, "", 16},
        CsCase{"SpelledBegins", "\\rspl<{}", SYC_SGM, 24, 0, "", 8},
        CsCase{"Comment", "\\{a comment} b", SYC_NOP, -1, 0, "", 12},
        CsCase{"Ignore", "\\IGNORE{x}", SYC_NOP, -1, 0, "", 10},
        CsCase{"Phone", "\\phone{a\"b\"}", SYC_EXCEPT, -1, 0, "a\"b\"", 12},
        CsCase{"UnclosedBraceIsText", "\\pause{2s", 0, 0, 0, "", kOne},
        CsCase{"UnknownNameIsText", "\\zorglub{1}", 0, 0, 0, "", kOne},
        CsCase{"PrefixCutByTheEndIsText", "\\pau", 0, 0, 0, "", kOne},
        CsCase{"LoneBackslash", "\\", 0, 0, 0, "", kOne}),
    [](const ::testing::TestParamInfo<CsCase>& i) { return std::string(i.param.label); });

// Guards the layout of the table: a row added in the wrong block, or a count left unchanged, fails
// here.
TEST(ControlSequenceTable, HoldsTheReadingModesThenTheOtherRowsThenItsEnd) {
    int switches = 0;
    for (int r = 0; r < CS_ROWS; ++r)
        switches += kControlSequences[r].kind == SYC_SWITCH_TXT;
    // Together with the loop below this proves that no switch row lies after the first block: the
    // total equals the block's size and the block holds nothing else.
    EXPECT_EQ(switches, CS_SWITCH_ROWS);
    for (int r = 0; r < CS_SWITCH_ROWS; ++r)
        EXPECT_EQ(kControlSequences[r].kind, SYC_SWITCH_TXT) << r;
    // The end marker sits at index CS_ROWS, so the array has one entry more than CS_ROWS says.
    EXPECT_STREQ(kControlSequences[CS_ROWS].name, "ZZZZZZ");
}

TEST(ControlSequenceRemaining, NeverReadsPastTheGivenLength) {
    // "\pause{2s}" with the closing brace outside the remaining length.
    std::string text = "\\pause{2s}";
    SycItem it;
    // Nine characters stop just before the brace, which is still in the buffer at index 9. A
    // parser that looked beyond its limit would find it and return a pause of 2000 ms.
    char* next = ParseControlSequence(text.data(), &it, 9);
    EXPECT_EQ(it.kind, 0);
    EXPECT_EQ(next, text.data() + 1);
}

// Tests the filter by itself; the Raw...Refused rows above show the same refusal through the
// parser, where the whole sequence is consumed and no item comes out.
TEST(RawKinds, OnlyControlKindsComeFromText) {
    for (int kind : {SYC_DIACR, SYC_ALPHA, SYC_PROMPT, SYC_SIL, SYC_SWITCH_TXT, SYC_SGM, SYC_PARAM,
                     SYC_NOP, SYC_NOTIF})
        EXPECT_TRUE(RawKindAllowed(kind)) << kind;
    // SYC_SIG_FILE and SYC_EXCEPT are refused here although "\audio" and "\phone" produce them:
    // the filter concerns only kinds given by number in "\raw".
    for (int kind : {SYC_TXT, SYC_VOX, SYC_PHO, SYC_SIG, SYC_C_SIG, SYC_SIG_FILE, SYC_EXCEPT,
                     SYC_PURGE, SYC_FLUSH, SYC_NIP, SYC_FIN, SYC_CMDINIT, SYC_UAC_ID, SYC_UAC_REF,
                     SYC_UAC_FAC, SYC_C_BOUT})
        EXPECT_FALSE(RawKindAllowed(kind)) << kind;
}

// One phone string and the spelling expected from it; the result depends on the language number as
// well as on the characters.
struct OrthoCase {
    const char* word;
    int language;
    bool afterComma;
    const char* ortho;
};
class PhoneOrtho : public ::testing::TestWithParam<OrthoCase> {};

TEST_P(PhoneOrtho, FiltersByLanguage) {
    const OrthoCase& c = GetParam();
    char out[64];
    // The word's length is passed without its terminator, and the output size bounds what may be
    // written to the buffer.
    PhoneOrthography(c.word, static_cast<int>(std::strlen(c.word)), c.language, c.afterComma, out,
                     sizeof out);
    EXPECT_STREQ(out, c.ortho);
}

// The same marks are treated differently by language. In 1, quotes, tildes and capitals vanish, so
// b"o~"Z"u"R" leaves "bou". In 2 each quote becomes an x, so g"u"t" gives "gxuxtx". In 3 the
// quotes go but the capital B stays. In 10 the capital is lowered and the tilde turns into n. The
// row for 9 shows that an empty result is valid, and the last one, alone in setting afterComma,
// that a blank is kept.
INSTANTIATE_TEST_SUITE_P(Languages, PhoneOrtho,
                         ::testing::Values(OrthoCase{"b\"o~\"Z\"u\"R\"", 1, false, "bou"},
                                           OrthoCase{"Ca~o\"o", 10, false, "cano"},
                                           OrthoCase{"a\"B\"", 3, false, "aB"},
                                           OrthoCase{"g\"u\"t\"", 2, false, "gxuxtx"},
                                           OrthoCase{"x\"", 9, false, ""},
                                           OrthoCase{"Hello World", 1, true, "ello orld"}));

} // namespace
