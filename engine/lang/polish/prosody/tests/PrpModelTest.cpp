// The Polish prosody model: the phone table, phrasing and records of a
// sentence, intonation codes of a statement and a question, durations and
// the pitch of the pause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "polish/PolPhonemes.h"
#include "polish/PrpModel.h"

namespace {

// Takes a sentence through the whole model with fixed buffers, so that tests can look at the
// marked text and the finished records. The constructor builds the phone classes and reads the
// table, which Run needs; Run encodes the sentence, moves punctuation, adds phrase marks, makes
// records and fills in durations and pitch. Each Run overwrites the results of the one before.
struct Model {
    pol::PolClasses classes;
    pol::PrpPhoneTable table;
    unsigned char phones[pol::kPrpMarkedSize];
    unsigned char marked[pol::kPrpMarkedSize];
    pol::PrpRecord records[pol::kPrpMarkedSize];
    int count = 0;
    std::string markedText;
    Model() {
        pol::php_build_classes(&classes);
        pol::prp_read_phone_table(&table, pol::kPrpPhoneTableText);
    }
    // The sentence string as the task builds it (codes, "|" after words).
    void Run(const std::string& sentence) {
        int n = pol::prp_codes_in(phones, sizeof phones, sentence.data(), static_cast<int>(sentence.size()));
        for (int i = 0; i + 2 < n; ++i)
            if (phones[i] == '=' && phones[i + 1] == '|' && std::strchr("!,-.:;?", phones[i + 2])) {
                // Rewrites "=|." as ".=|", because prp_phrase_marks finds a phrase end only at an
                // '=' directly after punctuation.
                phones[i] = phones[i + 2];
                phones[i + 1] = '=';
                phones[i + 2] = '|';
            }
        const int m = pol::prp_phrase_marks(marked, phones, n, classes);
        markedText.assign(reinterpret_cast<char*>(marked), static_cast<size_t>(m));
        count = pol::prp_marks_to_records(records, pol::kPrpRecordMax, marked, m, classes);
        pol::prp_durations_pitch(records, count, table);
    }
    // The intonation code of each vowel, in order.
    std::string VowelCodes() {
        std::string s;
        // Class 1 picks out the vowels, so the string has one code per syllable nucleus and leaves
        // out marks and consonants.
        for (int i = 0; i < count; ++i)
            if (classes.phoneme[records[i].symbol] == 1) s += std::to_string(records[i].code) + " ";
        return s;
    }
};

TEST(PrpModel, PhoneTableIsReadWhole) {
    pol::PrpPhoneTable t;
    EXPECT_EQ(pol::prp_read_phone_table(&t, pol::kPrpPhoneTableText), 38);
    EXPECT_EQ(t.rows[0].phone, 'i');
    EXPECT_EQ(t.rows[16].duration, 85);
    // Row 29 is 'm'; checking a row deep in the table also shows that no line before it was
    // skipped.
    EXPECT_EQ(t.rows[29].nasal, 1);
    EXPECT_EQ(t.rows[37].phone, '#');
    // A phone that is not in the table gives the row count, 38, and not -1.
    EXPECT_EQ(pol::prp_phone_row(t, 'q'), 38);
    EXPECT_STREQ(pol::kPrpOutputCodes[34], "rr");
}

TEST(PrpModel, StatementEndsLowOnItsLastSyllables) {
    Model m;
    m.Run("d 'o m =|m 'a =|k *o =t a =|.");
    // Last syllable 63, the one before 62, the rest of the phrase 61.
    EXPECT_EQ(m.VowelCodes(), "61 61 62 63 ");
    // The "=/|" after the full stop is cut off when the records are made, so the pause is the last
    // record.
    EXPECT_EQ(m.records[m.count - 1].symbol, '#');
    EXPECT_EQ(m.records[m.count - 1].duration, 200);
    EXPECT_EQ(m.records[m.count - 1].startPitch, 0);
}

TEST(PrpModel, QuestionEndsHigh) {
    Model m;
    m.Run("d 'o m =|k *o =t a =|?");
    // Each code is written as two digits and a space, so the last three characters are the code of
    // the last vowel.
    EXPECT_EQ(m.VowelCodes().substr(m.VowelCodes().size() - 3), "73 ");
}

TEST(PrpModel, AnAmpersandWordTurnsTheQuestionIntoAStatement) {
    Model m;
    // The '&' makes correct_phrase turn the '?' into '>', whose end code is 63 where a question
    // would have 73.
    m.Run("&|k 't o =|m *a =m a =|?");
    EXPECT_NE(m.markedText.find('>'), std::string::npos);
    const std::string codes = m.VowelCodes();
    EXPECT_EQ(codes.substr(codes.size() - 3), "63 ");
}

TEST(PrpModel, OneWordChunkBeforeAFunctionWordClosesWithABracket) {
    Model m;
    // Only one word stands before the '@' word, so the chunk closes with ']' and not with '/'.
    m.Run("d 'o m =|@|n 'a =|k *o =t a =|.");
    EXPECT_NE(m.markedText.find("]"), std::string::npos) << m.markedText;
}

TEST(PrpModel, QuestionWordZoneRaisesThePitch) {
    Model plain, raised;
    plain.Run("d 'o m =|k *o =t a =|.");
    // The '^' sets flag 8 on the records after it, which replaces their offset with 20. The 'k'
    // has code 62 in both sentences, so its pitch starts at 55 in one and 75 in the other.
    raised.Run("^|d 'o m =|k *o =t a =|.");
    // If 'k' were missing from both, the difference would be 0 and the check would still fail.
    int a = -1, b = -1;
    for (int i = 0; i < plain.count; ++i)
        if (plain.records[i].symbol == 'k') a = plain.records[i].startPitch;
    for (int i = 0; i < raised.count; ++i)
        if (raised.records[i].symbol == 'k') b = raised.records[i].startPitch;
    EXPECT_EQ(b - a, 20);
}

TEST(PrpModel, DurationsStayWithinTheItem) {
    Model m;
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "S t S 'i =|";
    // The only punctuation comes at the very end, so the forty words form a single phrase.
    s += ".";
    m.Run(s);
    for (int i = 0; i < m.count; ++i)
        EXPECT_LE(m.records[i].duration, 255);
}

} // namespace
