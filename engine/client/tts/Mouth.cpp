// Phoneme to mouth shape. The shapes are rough classes (open, front,
// round, closed lips, lip on teeth, other consonants); a silence or an
// unknown code gives the rest shape.
#include "Mouth.h"

#include <cctype>

namespace sonaro::tts {

using platform::sapi::TTSMOUTH;

TTSMOUTH mouth_for_phoneme(char first, char second) {
    (void)second;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(first)));
    switch (c) {
    case 'a':
        return {200, 200, 128, 200, 80, 60, 100, 40};
    case 'e':
        return {140, 220, 150, 120, 120, 60, 160, 80};
    case 'i':
    case 'j':
    case 'y':
        return {80, 240, 170, 60, 160, 80, 200, 160};
    case 'o':
        return {160, 120, 128, 150, 40, 40, 100, 60};
    case 'u':
    case 'w':
        return {70, 64, 128, 60, 0, 0, 90, 200};
    case 'p':
    case 'b':
    case 'm':
        return {0, 180, 128, 0, 0, 0, 128, 220};
    case 'f':
    case 'v':
        return {30, 200, 128, 20, 200, 0, 128, 120};
    case '\0':
    case '#':
    case '_':
    case ' ':
        return kRestMouth;
    default:
        if (std::isalpha(static_cast<unsigned char>(c)))
            return {60, 192, 128, 50, 100, 60, 160, 100};
        return kRestMouth;
    }
}

} // namespace sonaro::tts
