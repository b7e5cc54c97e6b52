// The digit words of the Russian data (digit1.ini to digit4.ini) as the
// writer's "zero" and "digit" statements: the nominative of every number
// word in every case and variant slot (the case forms are left to the
// nominative: a number is said, if not declined). Called by the
// russian-data tool.
#pragma once

#include <string>

namespace rudata {

std::string NumberWordStatements();

} // namespace rudata
