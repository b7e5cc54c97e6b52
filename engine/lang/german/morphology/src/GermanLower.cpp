// GermanLower (see Dmor.h): ASCII capitals to small letters, and the DOS
// code page's accented letters 128 to 165 to their base letters or to the
// DOS umlauts (ä 0x84, ö 0x94, ü 0x81), which is what the lexicons hold.
#include "dmor/Dmor.h"

namespace ger {

namespace {

// Bytes 128 to 165; the rest of the range is unchanged.
constexpr uint8_t kDosFold[38] = {
    's',  0x81, 'e',  'a',  0x84, 'a',  'o',  's',  0x84, 'e',  'a',  'i',  'i',
    'i',  0x84, 'o',  'e',  'a',  'a',  'o',  0x94, 'o',  0x81, 0x81, 0x81, 0x94,
    0x81, 'o',  156,  157,  158,  159,  'a',  'i',  'o',  0x81, 'n',  'n'};

} // namespace

uint8_t GermanLower(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 'a');
    if (c >= 128 && c <= 165) return kDosFold[c - 128];
    return c;
}

} // namespace ger
