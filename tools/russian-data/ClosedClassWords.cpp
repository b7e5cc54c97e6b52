// The closed-class word lists (ClosedClassWords.h).
#include "ClosedClassWords.h"

namespace rudata {
namespace {

// Unstressed: the simple prepositions and their -о forms, the coordinating
// and subordinating conjunctions said without stress, the particles.
const char* const kClitics[] = {
    // prepositions
    "без", "безо", "в", "во", "для", "до", "за", "из", "изо", "к", "ко", "над", "надо", "о", "об",
    "обо", "от", "ото", "по", "под", "подо", "пред", "предо", "при", "про", "с", "со", "у", "из-за",
    "из-под",
    // conjunctions
    "и", "а", "но", "да", "или", "либо", "иль", "чтобы", "чтоб", "что", "будто", "если", "раз",
    // particles
    "ли", "ль", "же", "ж", "бы", "б", "ведь", "вот", "вон", "уж",
};

const char* const kNegations[] = {"не", "ни"};

// Stressed: personal, possessive, demonstrative, interrogative, relative,
// reflexive, definite and negative pronouns in their common forms; the
// pronominal adverbs; the prepositions and conjunctions of two and more
// syllables said with stress.
const char* const kStressed[] = {
    "я", "меня", "мне", "мной", "мною", "ты", "тебя", "тебе", "тобой", "тобою", "он", "его", "него",
    "ему", "нему", "им", "ним", "нём", "она", "её", "неё", "ей", "ней", "ею", "нею", "оно", "мы",
    "нас", "нам", "нами", "вы", "вас", "вам", "вами", "они", "их", "них", "ими", "ними", "себя",
    "себе", "собой", "собою", "мой", "моя", "моё", "мои", "моего", "моей", "моему", "моим", "моих",
    "твой", "твоя", "твоё", "твои", "свой", "своя", "своё", "свои", "своего", "своей", "своих",
    "наш", "наша", "наше", "наши", "нашего", "нашей", "наших", "ваш", "ваша", "ваше", "ваши",
    "вашего", "вашей", "ваших", "этот", "эта", "это", "эти", "этого", "этой", "этому", "этим",
    "этих", "тот", "та", "те", "того", "той", "тому", "тем", "тех", "такой", "такая", "такое",
    "такие", "кто", "кого", "кому", "кем", "ком", "чего", "чему", "чем", "чём", "какой", "какая",
    "какое", "какие", "который", "которая", "которое", "которые", "которого", "которой",
    "которых", "чей", "чья", "чьё", "чьи", "весь", "вся", "всё", "все", "всего", "всей", "всем",
    "всех", "сам", "сама", "само", "сами", "самый", "каждый", "никто", "ничто", "ничего",
    "никого", "некто", "нечто", "кто-то", "что-то", "где", "куда", "откуда", "когда", "как",
    "почему", "зачем", "сколько", "здесь", "там", "тут", "туда", "сюда", "тогда", "теперь",
    "сейчас", "так", "потом", "всегда", "никогда", "нигде", "везде", "тоже", "также",
    // longer prepositions and conjunctions
    "около", "после", "через", "между", "перед", "против", "кроме", "среди", "вокруг", "сквозь",
    "ради", "вместо", "вдоль", "возле", "мимо", "вследствие", "благодаря", "потому", "поэтому",
    "однако", "хотя", "пока", "зато", "словно",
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

const std::vector<ClosedWord>& ClosedClassWords() {
    static const std::vector<ClosedWord> words = Build();
    return words;
}

} // namespace rudata
