// libespeak-ng as the source of the German pronunciations (see
// EspeakPronouncer.h).
#include "EspeakPronouncer.h"

#include "EspeakPhones.h"

namespace germanwords {

std::string EspeakPronouncer::Phonemes(const std::string& utf8) const {
    return espeak_.Phonemes(utf8);
}

bool EspeakPronouncer::Pronounce(const std::string& utf8, std::string& form) const {
    return MapEspeakPhones(PhonemeTokens(Phonemes(utf8)), form);
}

} // namespace germanwords
