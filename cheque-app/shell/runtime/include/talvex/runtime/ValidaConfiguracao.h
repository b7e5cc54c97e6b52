// Whether a settings record read from "Talvex64.sys" is one the settings
// form could have written: every flag 0 or 1, every choice one of its
// options, sizes and days in range, texts without control characters. A
// file overwritten by something else decodes into values no form writes;
// the program must not run on them.
#pragma once

#include "talvex/runtime/Configuracao.h"

#include <QString>
#include <optional>

namespace talvex {

// The first field that no settings form writes, named with its value
// ("o campo Modelo tem o valor 37"); nullopt for a sound record.
std::optional<QString> ProblemaConfiguracao(const Configuracao& cfg);

} // namespace talvex
