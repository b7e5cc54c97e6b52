// The letter-to-sound transcription of one blank-enclosed lower-case
// letter run by a rule set: a lattice of the correspondences whose rule
// contexts fit at each letter, elimination of entries whose contexts the
// lattice does not support, the best path's phones, then syllables and
// stress. Called by transcribe_by_class; the lattice lives for one call.
#pragma once

#include <string>
#include <string_view>

#include "exsc/PhoneTries.h"
#include "exsc/Rules.h"

namespace eng {

// The run's transcription, at most `limit` characters ("" when no path).
// The engine reads its installed view; tools and tests a parsed set.
std::string rules_transcription(const RuleView& rules, const PhoneTries& tries,
                                std::string_view text, const char* tag, size_t limit);
std::string rules_transcription(const RuleSet& rules, const PhoneTries& tries,
                                std::string_view text, const char* tag, size_t limit);

} // namespace eng
