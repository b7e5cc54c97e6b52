// The two halves of a sentence's analysis around transcription, in the
// stage order of the sentence cycle: the text stages (apostrophes,
// normalisation, written and analysed words, word preparation) and the
// category stages (empty words, the variant's analysis, disambiguation,
// last corrections). Called by F2sAnalyse (F2sTask.cpp) and the tests.
#include "file2sp/Analysis.h"

namespace f2s {

bool AnalyseText(F2sContext* c) {
    ProcessApostrophes(c);
    NormaliseText(c);
    MapWrittenWords(c);
    StripMarkers(c->work_text.p());
    SplitWords(c);
    if (c->word_count <= 0) return false;
    if (!Variant1()) ClearCapsInCapsText(c);
    FixSpecialWords(c);
    for (int i = 0; i < c->word_count; ++i) {
        F2sWord& w = c->words[i];
        ApplyUserDictionary(w, nullptr, c->userdic_count); // no user dictionary is ever located
        NormaliseLetters(w);
        SetLiaisonClass(w);
        MarkUnpronounceable(w);
        FixWordForms(c, i);
    }
    return true;
}

void AnalyseCategories(F2sContext* c) {
    RemoveEmptyWords(c);
    const bool v1 = Variant1();
    if (v1) {
        AnalyseWords(c);
    } else {
        Disambiguate(1, c);
        AnalyseWordsN(c);
    }
    Disambiguate(2, c);
    if (!v1) KeepFirstPronunciation(c);
    FinalCorrections(c);
}

} // namespace f2s
