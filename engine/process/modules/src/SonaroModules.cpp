// The engine's module table (see SonaroModules.h). Row order is fixed: the
// row number is part of each task's identity for the language modules and
// the channel definitions.
#include "modules/SonaroModules.h"

#include "Abrev.h"
#include "Ini.h"
#include "Predoc.h"
#include "UserExcept.h"
#include "Waveout.h"
#include "Wininput.h"
#include "appr/Appr.h"
#include "bgra/GraTask.h"
#include "bpsd/PsdTask.h"
#include "file2sp/File2sp.h"
#include "brazilian/Bfon.h"
#include "brazilian/Bppb.h"
#include "english/Etkz.h"
#include "enlp/Enlp.h"
#include "epro/Epro.h"
#include "etag/Etag.h"
#include "exsc/Exsc.h"
#include "french/Fppf.h"
#include "dmor/Dmor.h"
#include "dpar/Dpar.h"
#include "dpro/Dpro.h"
#include "german/Gppg.h"
#include "italian/Ieti.h"
#include "italian/Ipho.h"
#include "italian/Ipri.h"
#include "italian/Ippi.h"
#include "itemtext/ItemText.h"
#include "polish/Pphp.h"
#include "polish/Pppp.h"
#include "polish/Pprp.h"
#include "prosodial/Prosodial.h"
#include "rgl/Rgl.h"
#include "russian/Daravel.h"
#include "russian/Rppr.h"
#include "sorb/Sorb.h"
#include "spanish/Spps.h"
#include "syk/SycMessage.h"
#include "tds/Tds.h"

namespace {

// Sets only the transfer hooks; init and exec keep their defaults, which
// ModuleTable.NullRowHasOnlyTransferHooks expects to be null. It is constexpr because kModules is
// built at compile time from it.
constexpr SycModule NullRow() {
    SycModule m;
    m.name = "null";
    m.openIn = fopen_nos_in;
    m.closeIn = fclose_nos_in;
    m.get = fread_nos_item;
    m.read = fread_nos_data;
    m.openOut = fopen_nos_out;
    m.closeOut = fclose_nos_out;
    m.put = fwrite_nos_item;
    return m;
}

// A row's position is its number, counted from 0: spps is 7 and null is 36. The fixed array size
// makes one row too many a compile error, but one too few compiles and leaves a default row after
// null, so a dropped row shows up only in the tests. Replace a row in place and never reorder.
constexpr SycModule kModules[SONARO_MODULE_COUNT] = {
    WininputModule(),
    PredocRow(),
    IniRow(),
    AbrevRow(),
    ExceptRow(),
    ger::DmorRow(),
    ger::DparRow(),
    spa::SppsRow(),
    ger::DproRow(),
    fra::FppfRow(),
    f2s::File2spRow(),
    fra_prs::ProsodialRow(),
    ger::GppgRow(),
    sorb::SorbRow(),
    ApprRow(),
    RglRow(),
    TdsRow(),
    WaveoutRow(),
    rus::DaravelRow(),
    rus::RpprRow(),
    eng::EnlpRow(),
    eng::EproRow(),
    eng::EtagRow(),
    eng::ExscRow(),
    brz::BppbRow(),
    BgraRow(),
    brz::BfonRow(),
    BpsdRow(),
    eng::EtkzRow(),
    ita::IetiRow(),
    ita::IphoRow(),
    ita::IpriRow(),
    ita::IppiRow(),
    pol::PpppRow(),
    pol::PphpRow(),
    pol::PprpRow(),
    NullRow(),
};
// With 37 rows there is room for 27 more before this stops the build.
static_assert(SONARO_MODULE_COUNT <= 64, "at most MAX_SYC_MODULE rows");

// Fits ItemToText to the one-argument form the kernel calls, with both of its options fixed at 1.
const char* TraceText(const SycItem& item) {
    return ItemToText(item, 1, 1);
}

} // namespace

// The span only views the constant table and takes its length from the array. It stays valid for
// the whole run, and so do references to its rows.
std::span<const SycModule> SonaroModuleTable() {
    return kModules;
}

// Hands over a pointer to a function that keeps no state of its own, so calling this again changes
// nothing.
void SonaroInstallItemText() {
    SycSetItemTextForm(TraceText);
}
