// The closed-class word lists (ClosedClassWords.h).
#include "ClosedClassWords.h"

#include <algorithm>

#include "EspeakStress.h"
#include "HunspellForms.h"

namespace rudata {
namespace {

// Unstressed: the simple prepositions and their -о forms, the coordinating
// and subordinating conjunctions said without stress, the particles.
const char* const kClitics[] = {
    // prepositions
    "без", "безо", "в", "во", "для", "до", "за", "из", "изо", "к", "ко", "на", "над", "о", "об",
    "обо", "от", "ото", "по", "под", "подо", "пред", "предо", "при", "про", "с", "со", "у", "из-за",
    "из-под",
    // conjunctions
    "и", "а", "но", "или", "либо", "иль", "чтобы", "чтоб", "что", "будто", "если", "раз",
    // particles
    "ли", "ль", "же", "ж", "бы", "б", "ведь", "вот", "вон", "уж",
};

const char* const kNegations[] = {"не", "ни"};

// Stressed: personal, possessive, demonstrative, interrogative, relative,
// reflexive, definite and negative pronouns in their common forms; the
// pronominal adverbs; the prepositions and conjunctions of two and more
// syllables said with stress. '+' stands before the stressed vowel (the
// transcriber mistakes some of them: моя, оно, тебе, потом, перед).
const char* const kStressed[] = {
    // pronouns and pronominal adverbs
    "+я", "мен+я", "мн+е", "мн+ой", "мн+ою", "т+ы", "теб+я", "теб+е", "тоб+ой", "тоб+ою", "+он",
    "ег+о", "нег+о", "ем+у", "нем+у", "+им", "н+им", "н+ём", "он+а", "е+ё", "не+ё", "+ей", "н+ей",
    "+ею", "н+ею", "он+о", "м+ы", "н+ас", "н+ам", "н+ами", "в+ы", "в+ас", "в+ам", "в+ами", "он+и",
    "+их", "н+их", "+ими", "н+ими", "себ+я", "себ+е", "соб+ой", "соб+ою", "м+ой", "мо+я", "мо+ё",
    "мо+и", "моег+о", "мо+ей", "мо+ему", "мо+им", "мо+их", "тв+ой", "тво+я", "тво+ё", "тво+и",
    "св+ой", "сво+я", "сво+ё", "сво+и", "своег+о", "сво+ей", "сво+их", "н+аш", "н+аша", "н+аше",
    "н+аши", "н+ашего", "н+ашей", "н+аших", "в+аш", "в+аша", "в+аше", "в+аши", "в+ашего", "в+ашей",
    "в+аших", "+этот", "+эта", "+это", "+эти", "+этого", "+этой", "+этому", "+этим", "+этих",
    "т+от", "т+а", "т+е", "тог+о", "т+ой", "т+ому", "т+ем", "т+ех", "так+ой", "так+ая", "так+ое",
    "так+ие", "кт+о", "ког+о", "ком+у", "к+ем", "к+ом", "чег+о", "чем+у", "ч+ем", "ч+ём", "как+ой",
    "как+ая", "как+ое", "как+ие", "кот+орый", "кот+орая", "кот+орое", "кот+орые", "кот+орого",
    "кот+орой", "кот+орых", "ч+ей", "чь+я", "чь+ё", "чь+и", "в+есь", "вс+я", "вс+ё", "вс+е",
    "всег+о", "вс+ей", "вс+ем", "вс+ех", "с+ам", "сам+а", "сам+о", "сам+и", "с+амый", "к+аждый",
    "никт+о", "ничт+о", "ничег+о", "никог+о", "н+екто", "н+ечто", "кт+о-то", "чт+о-то", "гд+е",
    "куд+а", "отк+уда", "когд+а", "к+ак", "почем+у", "зач+ем", "ск+олько", "зд+есь", "т+ам", "т+ут",
    "туд+а", "сюд+а", "тогд+а", "теп+ерь", "сейч+ас", "т+ак", "пот+ом", "всегд+а", "никогд+а",
    "нигд+е", "везд+е", "т+оже", "т+акже", "+около", "п+осле", "ч+ерез", "м+ежду", "п+еред",
    "пр+отив", "кр+оме", "сред+и", "вокр+уг", "скв+озь", "р+ади", "вм+есто", "вд+оль", "в+озле",
    "м+имо", "всл+едствие", "благодар+я", "потом+у", "по+этому", "одн+ако", "хот+я", "пок+а",
    "зат+о", "сл+овно",
    // the answers: да is mostly "yes" in office text (the conjunction "and"
    // is rare), said with its stress
    "д+а", "н+ет",
    // надо is mostly "need" (the preposition's form is rare); уже the
    // adverb (the transcriber says the comparative у́же)
    "н+адо", "уж+е",
    // стоит is mostly "costs" in office text (сколько стоит), not "stands"
    "ст+оит",
};

std::vector<ClosedWord> Build() {
    std::vector<ClosedWord> out;
    for (const char* w : kClitics)
        out.push_back({w, ClosedClass::Clitic});
    for (const char* w : kNegations)
        out.push_back({w, ClosedClass::Negation});
    for (const char* w : kStressed)
        out.push_back({w, ClosedClass::Stressed});
    return out;
}

} // namespace

std::u32string ClosedWordText(const ClosedWord& w) {
    std::u32string t = FromUtf8(w.word);
    t.erase(std::remove(t.begin(), t.end(), U'+'), t.end());
    return t;
}

int ClosedWordStress(const ClosedWord& w) {
    int vowel = 0;
    bool next = false;
    for (char32_t c : FromUtf8(w.word)) {
        if (c == U'+') {
            next = true;
        } else if (IsVowelLetter(c)) {
            ++vowel;
            if (next) return vowel;
        }
    }
    return 0;
}

const std::vector<ClosedWord>& ClosedClassWords() {
    static const std::vector<ClosedWord> words = Build();
    return words;
}

} // namespace rudata
