// The digit words of the Russian data (digit1.ini to digit4.ini) as the
// writer's "zero" and "digit" statements: every slot the number machinery
// reads holds the stressed form its case and gender ask for ('<' after the
// stressed vowel), from the hand list in NumberWords.cpp. Called by the
// russian-data tool; its tests check the forms against hunspell-ru's.
#pragma once

#include <string>

namespace rudata {

std::string NumberWordStatements();

// The units word of digit d (1-9) for case index c and variant v.
const char* UnitsWordForm(int d, int c, int v);

} // namespace rudata
