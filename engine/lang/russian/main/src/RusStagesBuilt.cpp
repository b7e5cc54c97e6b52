// The stages of this build installed into the driver's table
// (RusStages.h). Called by the module's global init once the data tables
// are loaded, since every stage reads them.
#include "russian/RusStages.h"

#include "russian/RusAllophones.h"
#include "russian/RusChoice.h"
#include "russian/RusLookup.h"
#include "russian/RusIntonation.h"
#include "russian/RusNumbers.h"
#include "russian/RusPhoneOutput.h"
#include "russian/RusPhonemes.h"
#include "russian/RusPhrasing.h"
#include "russian/RusTiming.h"

namespace rus {

void InstallBuiltStages() {
    RusStages& s = Stages();
    s.lookUpWord = LookUpWord;
    s.chooseReadings = ChooseAnalyses;
    s.expandNumbers = ExpandNumbers;
    s.phrasing = PhraseSentence;
    s.accents = PlaceEmphasis;
    s.sentenceType = ClassifySentence;
    s.intonationMarks = MarkIntonation;
    s.startOutput = StartSentenceOutput;
    s.phonemes = PhonemesOfCurrentWord;
    s.allophones = CodeAllophones;
    s.timing = TimePhones;
    s.phones = EmitPhones;
}

} // namespace rus
