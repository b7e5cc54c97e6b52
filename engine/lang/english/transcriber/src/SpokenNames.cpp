// The spoken names of the 7-bit characters and the number words, British
// form first and the American one where it differs (null otherwise).
// Every name ends with " | ". Read by the word transcription.
#include "exsc/SpokenNames.h"

#include <iterator>

namespace eng {
namespace {

// Holds the spoken names as constant tables and picks between the two forms of an entry. A table
// is reached as a span, indexed by character code or by number, and spoken turns the entry into
// text for a variant. Some texts are held twice: characters 48 to 57 repeat the first ten rows of
// kSmall, and kMinusWord and kAndWord repeat rows 45 and 38, so a changed pronunciation has to be
// changed in both places. The tables are static, so spans and texts stay valid for the whole run.
constexpr SpokenName kCharNames[] = {
    {"n * uh l | ", nullptr}, // 0
    {"s t ~ aa t | @ v | h * e d . @ r | ", "s t ~ aa t | @ v | h * e d . @@ | "}, // 1
    {"s t ~ aa t | @ v | t * e k s t | ", nullptr}, // 2
    {"~ e n d | @ v | t * e k s t | ", nullptr}, // 3
    {"~ e n d | @ v | t r a n z . m * i . sh n | ", "~ e n d | @ v | t r ah n s . m * i . sh n | "}, // 4
    {"i ng . k w * ai @ r | ", "i ng . k w * ai r | "}, // 5
    {"@ k . n * o . l i jh | ", nullptr}, // 6
    {"b * e l | ", nullptr}, // 7
    {"b * a k . s p ei s | ", nullptr}, // 8
    {"h ~ o . r i . z * o n . t l | t * a b | ", nullptr}, // 9
    {"l * ai n . f ii d | ", nullptr}, // 10
    {"v * @@ . t i . k l | t ~ a b | ", nullptr}, // 11
    {"f * oo m . f ii d | ", "f * oo r m . f ii d | "}, // 12
    {"k * a . r i jh | r i . t ~ @@ n | ", nullptr}, // 13
    {"sh ~ i f t | * au t | ", nullptr}, // 14
    {"sh ~ i f t | * i n | ", nullptr}, // 15
    {"d ~ ei . t @ | l * i ng k | i . s k ~ ei p | ", nullptr}, // 16
    {"d i . v * ai s | k @ n . t r ~ ou l | w * uh n | ", nullptr}, // 17
    {"d i . v * ai s | k @ n . t r ~ ou l | t * uu | ", nullptr}, // 18
    {"d i . v * ai s | k @ n . t r ~ ou l | th r * ii | ", nullptr}, // 19
    {"d i . v * ai s | k @ n . t r ~ ou l | f * oo r | ", nullptr}, // 20
    {"n * e . g @ t . i v | @ k . n * o . l i jh | ", nullptr}, // 21
    {"s * i ng . k r @ . n ai z | ", nullptr}, // 22
    {"~ e n d | t * e k s t | b l * o k | ", nullptr}, // 23
    {"k * a n . s l | ", nullptr}, // 24
    {"~ e n d | @ v | m * ii . d i@ m | ", "~ e n d | @ v | m * ii . d ii @ m | "}, // 25
    {"s * uh b . s t i . t y uu t | ", "s * uh b . s t i . t uu t | "}, // 26
    {"i . s k * ei p | ", nullptr}, // 27
    {"f * ii l d | s * e . p @ . r ~ ei t . @ r | ", "f * ii l d | s * e . p @ . r ~ ei t . @@ | "}, // 28
    {"g r * uu p | s * e . p @ . r ~ ei t . @ r | ", "g r * uu p | s * e . p @ . r ~ ei t . @@ | "}, // 29
    {"r * e . k oo d | s * e . p @ . r ~ ei t . @ r | ", "r * e . k @@ d | s * e . p @ . r ~ ei t . @@ | "}, // 30
    {"y * uu . n i t | s * e . p @ . r ~ ei t . @ r | ", "y * uu . n i t | s * e . p @ . r ~ ei t . @@ | "}, // 31
    {"s p * ei s | ", nullptr}, // 32
    {"~ e k s . k l @ m . * ei . sh n | m ~ aa k | ", nullptr}, // 33
    {"d * uh . b l | k w ~ ou t | ", nullptr}, // 34
    {"h * a sh | ", nullptr}, // 35
    {"d * o . l @ r | ", "d * o . l @@ | "}, // 36
    {"p @ . s * e n t | ", "p @@ . s * e n t | "}, // 37
    {"@ n d | ", nullptr}, // 38
    {"@ . p * o s . t r @ . f ii | ", nullptr}, // 39
    {"* ou . p @ n | p @ . r * e n . th @ . s i s | ", nullptr}, // 40
    {"k l * ou s | p @ . r * e n . th @ . s i s | ", nullptr}, // 41
    {"* a s . t @ . r i s k | ", nullptr}, // 42
    {"p l * uh s | ", nullptr}, // 43
    {"k * o . m @ | ", nullptr}, // 44
    {"m * ai . n @ s | ", nullptr}, // 45
    {"d * o t | ", nullptr}, // 46
    {"s l * a sh | ", nullptr}, // 47
    {"z * i@ . r ou | ", "z * i . r ou | "}, // 48
    {"w * uh n | ", nullptr}, // 49
    {"t * uu | ", nullptr}, // 50
    {"th r * ii | ", nullptr}, // 51
    {"f * oo r | ", nullptr}, // 52
    {"f * ai v | ", nullptr}, // 53
    {"s * i k s | ", nullptr}, // 54
    {"s * e . v n | ", nullptr}, // 55
    {"* ei t | ", nullptr}, // 56
    {"n * ai n | ", nullptr}, // 57
    {"k * ou . l @ n | ", nullptr}, // 58
    {"s ~ e . m ii . k * ou . l @ n | ", nullptr}, // 59
    {"l * e s . dh @ n | ", nullptr}, // 60
    {"* ii . k w @ l z | ", nullptr}, // 61
    {"g r * ei t . @ . dh @ n | ", "g r * ei t . @@ . dh @ n | "}, // 62
    {"k w * e s . ch @ n | m ~ aa k | ", nullptr}, // 63
    {"* a t | ", nullptr}, // 64
    {"* ei | ", nullptr}, // 65
    {"b * ii | ", nullptr}, // 66
    {"s * ii | ", nullptr}, // 67
    {"d * ii | ", nullptr}, // 68
    {"* ii | ", nullptr}, // 69
    {"* e f | ", nullptr}, // 70
    {"jh * ii | ", nullptr}, // 71
    {"* ei ch | ", nullptr}, // 72
    {"* ai | ", nullptr}, // 73
    {"jh * ei | ", nullptr}, // 74
    {"k * ei | ", nullptr}, // 75
    {"* e l | ", nullptr}, // 76
    {"* e m | ", nullptr}, // 77
    {"* e n | ", nullptr}, // 78
    {"* ou | ", nullptr}, // 79
    {"p * ii | ", nullptr}, // 80
    {"k y * uu | ", nullptr}, // 81
    {"* aa r | ", "* aa | "}, // 82
    {"* e s | ", nullptr}, // 83
    {"t * ii | ", nullptr}, // 84
    {"y * uu | ", nullptr}, // 85
    {"v * ii | ", nullptr}, // 86
    {"d * uh . b l . y ~ uu | ", nullptr}, // 87
    {"* e k s | ", nullptr}, // 88
    {"w * ai | ", nullptr}, // 89
    {"z * e d | ", "z * ii | "}, // 90
    {"l * e f t | b r ~ a . k i t | ", "l * e f t | b r ~ a . k @ t | "}, // 91
    {"b * a k . s l a sh | ", nullptr}, // 92
    {"r * ai t | b r ~ a . k i t | ", "r * ai t | b r ~ a . k @ t | "}, // 93
    {"k * a . r i t | ", "k * a . r @ t | "}, // 94
    {"* uh n . d @ . s k ~ oo r | ", "* uh n . d @@ . s k ~ oo r | "}, // 95
    {"s * i ng . g l | k w ~ ou t | ", nullptr}, // 96
    {"* ei | ", nullptr}, // 97
    {"b * ii | ", nullptr}, // 98
    {"s * ii | ", nullptr}, // 99
    {"d * ii | ", nullptr}, // 100
    {"* ii | ", nullptr}, // 101
    {"* e f | ", nullptr}, // 102
    {"jh * ii | ", nullptr}, // 103
    {"* ei ch | ", nullptr}, // 104
    {"* ai | ", nullptr}, // 105
    {"jh * ei | ", nullptr}, // 106
    {"k * ei | ", nullptr}, // 107
    {"* e l | ", nullptr}, // 108
    {"* e m | ", nullptr}, // 109
    {"* e n | ", nullptr}, // 110
    {"* ou | ", nullptr}, // 111
    {"p * ii | ", nullptr}, // 112
    {"k y * uu | ", nullptr}, // 113
    {"* aa r | ", "* aa | "}, // 114
    {"* e s | ", nullptr}, // 115
    {"t * ii | ", nullptr}, // 116
    {"y * uu | ", nullptr}, // 117
    {"v * ii | ", nullptr}, // 118
    {"d * uh . b l . y ~ uu | ", nullptr}, // 119
    {"* e k s | ", nullptr}, // 120
    {"w * ai | ", nullptr}, // 121
    {"z * e d | ", "z * ii | "}, // 122
    {"l * e f t | b r ~ ei s | ", nullptr}, // 123
    {"v * @@ . t i . k l | b ~ aa r | ", "v * @@ . t i . k l | b ~ aa | "}, // 124
    {"r * ai t | b r ~ ei s | ", nullptr}, // 125
    {"t * i l . d @ | ", nullptr}, // 126
    {"d i . l * ii t | ", nullptr}, // 127
};
// The array takes its length from its rows, so a dropped or an extra row stops the build here. Two
// rows in the wrong order would pass: position alone ties a name to its character, and the numbers
// at the row ends are just comments.
static_assert(std::size(kCharNames) == CHAR_NAME_COUNT);

// A number from 0 to 19 is its own index: 14 gives "f oo . t * ii n | ", or "f oo r . t * ii n | "
// in the American form. Row 0 is a word like the others, so joining tens and units for 20 must
// leave the units out or zero is spoken too.
constexpr SpokenName kSmall[] = {
    {"z * i@ . r ou | ", "z * i . r ou | "},
    {"w * uh n | ", nullptr},
    {"t * uu | ", nullptr},
    {"th r * ii | ", nullptr},
    {"f * oo r | ", nullptr},
    {"f * ai v | ", nullptr},
    {"s * i k s | ", nullptr},
    {"s * e . v n | ", nullptr},
    {"* ei t | ", nullptr},
    {"n * ai n | ", nullptr},
    {"t * e n | ", nullptr},
    {"i . l * e . v n | ", nullptr},
    {"t w * e l v | ", nullptr},
    {"th @@ . t * ii n | ", nullptr},
    {"f oo . t * ii n | ", "f oo r . t * ii n | "},
    {"f i f . t * ii n | ", nullptr},
    {"s i k s . t * ii n | ", nullptr},
    {"s ~ e . v n . t * ii n | ", nullptr},
    {"ei t . * ii n | ", nullptr},
    {"n ai n . t * ii n | ", nullptr},
};
// Twenty rows make the table meet kTens without a gap: 19 is the last row here and 20 the first
// one there.
static_assert(std::size(kSmall) == 20);

// The index is the tens digit less 2, because the numbers below 20 have words of their own. For 42
// that is kTens[4 - 2] and then kSmall[2], in British form "f * oo . t ii | t * uu | ".
constexpr SpokenName kTens[] = {
    {"t w * e n . t ii | ", nullptr}, // 20
    {"th * @@ . t ii | ", nullptr}, // 30
    {"f * oo . t ii | ", "f * oo r . t ii | "}, // 40
    {"f * i f . t ii | ", nullptr}, // 50
    {"s * i k s . t ii | ", nullptr}, // 60
    {"s * e . v n . t ii | ", nullptr}, // 70
    {"* ei t . ii | ", nullptr}, // 80
    {"n * ai n . t ii | ", nullptr}, // 90
};
// 90 is the last row, at index 7. For 100 the same sum gives 10 - 2 = 8, one past the end, so
// hundreds have to be split off first.
static_assert(std::size(kTens) == 8);

} // namespace

// The index must be below CHAR_NAME_COUNT, as the span's operator[] does not promise a check.
// Where plain char is signed, a byte above 127 is negative, so it has to be ruled out before the
// lookup. Capital and small letters have the same names: 65 and 97 both give "* ei | ".
std::span<const SpokenName> char_names() {
    return kCharNames;
}
std::span<const SpokenName> small_number_words() {
    return kSmall;
}
// Needs a tens digit from 2 to 9. With 0 or 1 the subtraction goes below zero, which as an
// unsigned index lies far past the end.
std::span<const SpokenName> tens_words() {
    return kTens;
}

// This word and the four after it are set from constants, so they are ready even for code that
// runs before main.
const SpokenName kMinusWord = {"m * ai . n @ s | ", nullptr};
// The separator at the end of each name lets words be joined as they are: kSmall[3] and this word
// make "th r * ii | h ~ uh n . d r @ d | " for 300.
const SpokenName kHundredWord = {"h ~ uh n . d r @ d | ", nullptr};
const SpokenName kThousandWord = {"th ~ au . z n d | ", nullptr};
// The one word of these five with an American form of its own.
const SpokenName kMillionWord = {"m ~ i . l i@ n | ", "m ~ i . l y @ n | "};
const SpokenName kAndWord = {"@ n d | ", nullptr};

// Any variant other than 850 gets the British form, so british must be set in every entry. For
// character 90, variant 850 gives "z * ii | " and the others "z * e d | ".
const char* spoken(const SpokenName& name, int variant) {
    // A null american means that the British form serves both: character 66 gives "b * ii | " for
    // 850 as well. The result points at the entry's own text, so it is not to be freed.
    return variant == 850 && name.american ? name.american : name.british;
}

} // namespace eng
