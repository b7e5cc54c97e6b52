// The contextual rules of the English tagger in their application order
// (see ContextRules.h): class, from, to, then the condition groups (all
// must hold), each a list of alternatives (one must hold) of type,
// relative position and value. Constant data.
#include "etag/ContextRules.h"

#include <iterator>

namespace eng {
namespace {

using C = ContextCond;

// Holds the ordered corrections that choose among a token's possible tags by looking at its
// neighbours. A row is considered when the token's class and its whole tag list match, and takes
// effect when all its condition groups hold. Rows are applied one after the other, each over the
// whole sentence, so a later row sees the lists and first tags that earlier rows left behind. The
// order of the rows is therefore part of the data, as much as their contents.
constexpr ContextRule kContextRules[] = {
    {'n', "SYM/$", "$", {{{C::Word, 0, "$"}}}}, // 1
    {'y', "NN|POS/NN|VBZ", "POS", {{{C::Word, 0, "'s"}}}}, // 2
    {'n', "SYM/NN", "NN", {{{C::Word, 0, "%"}}}}, // 3
    {'y', "MD|RB/NN", "RB", {{{C::Word, 0, "n't"}}}}, // 4
    {'n', "PRP/PRP$", "PRP$", {{{C::Word, 0, "his"}}}}, // 5
    {'y', "NN", "NNP", {{{C::Start, -1, nullptr}}}}, // 6
    {'n', "SYM/CC", "CC", {{{C::Word, 0, "&"}}}}, // 7
    {'y', "NN", "NNP", {{{C::Tag, -1, "."}}}}, // 8
    {'n', "NNP/NN", "NN", {{{C::Word, 0, "president"}}}}, // 9
    {'y', "POS/NN|POS/NN|VBZ", "VBZ", {{{C::Tag, -1, "PRP"}}, {{C::Word, 0, "'s"}}}}, // 10
    {'y', "NN", "CD", {{{C::Tag, -1, "CD"}}}}, // 11
    {'n', "VBP/VB/NN", "VB", {{{C::Tag, -1, "MD"}}, {{C::Word, 0, "have"}}}}, // 12
    {'n', "IN/RB", "RB", {{{C::Word, 0, "as"}}, {{C::Word, 2, "as"}}}}, // 13
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "TO"}}, {{C::Tag, 1, "DT"}}}}, // 14
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "MD"}}}}, // 15
    {'n', "JJR/RBR", "RBR", {{{C::Word, 0, "more"}}, {{C::Tag, 1, "JJ"}}}}, // 16
    {'n', "VB/VBP/NN", "VBP", {{{C::Word, 0, "say"}}}}, // 17
    {'y', "NN", "VBP", {{{C::Word, 0, "'re"}}}}, // 18
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "TO"}}, {{C::Tag, 1, "IN"}}}}, // 19
    {'n', "IN/DT/WDT/NN", "DT", {{{C::Tag, -1, "IN"}}, {{C::Word, 0, "that"}}}}, // 20
    {'n', "IN/DT/WDT/NN", "WDT", {{{C::Word, 0, "that"}}, {{C::Tag, 1, "MD"}}}}, // 21
    {'n', "NN/NNP", "NNP", {{{C::Tag, -1, "NN"}}, {{C::Word, 0, "street"}}}}, // 22
    {'n', "VBP/VB/NN", "VB", {{{C::Word, -1, "n't"}}}}, // 23
    {'n', "IN/DT/WDT/NN", "WDT", {{{C::Word, 0, "that"}}, {{C::Tag, 1, "VBZ"}}}}, // 24
    {'n', "IN/DT/WDT/NN", "WDT", {{{C::Word, 0, "that"}}, {{C::Tag, 1, "VBD"}}}}, // 25
    {'n', "VBN/VBD", "VBD", {{{C::Word, 1, "the"}}}}, // 26
    {'n', "NNP/JJ/NNPS", "JJ", {{{C::Word, 0, "japanese"}}}}, // 27
    {'n', "VBP/VB/NN", "VB", {{{C::Tag, -1, "TO"}}, {{C::Word, 0, "have"}}}}, // 28
    {'n', "VBD/VBN", "VBN", {{{C::Word, -1, "have"}}}}, // 29
    {'n', "IN/DT/WDT/NN", "WDT", {{{C::Word, 0, "that"}}, {{C::Tag, 1, "VBP"}}}}, // 30
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Word, 0, "used"}}}}, // 31
    {'n', "RBS/JJS/RB", "JJS", {{{C::Word, 0, "most"}}, {{C::Tag, 1, "IN"}}}}, // 32
    {'y', "POS/NN|POS/NN|VBZ", "VBZ", {{{C::Tag, -1, "IN"}}, {{C::Word, 0, "'s"}}}}, // 33
    {'n', "JJ/NNP", "NNP", {{{C::Word, 0, "national"}}}}, // 34
    {'y', "NN", "MD", {{{C::Word, 0, "ca"}}}}, // 35
    {'n', "VBP/VB/NN", "VB", {{{C::Tag, -1, "TO"}}, {{C::Word, 0, "do"}}}}, // 36
    {'n', "JJ/VBN/VBD/NNP", "NNP", {{{C::Word, 0, "united"}}}}, // 37
    {'n', "PRP/PRP$", "PRP$", {{{C::Word, 0, "her"}}}}, // 38
    {'n', "VBN/VBD/NNP", "NNP", {{{C::Word, 0, "fed"}}}}, // 39
    {'y', "NN", "CD", {{{C::Tag, 1, "TO"}}, {{C::Tag, 2, "CD"}}}}, // 40
    {'n', "IN/VB/JJ/VBP/RP/RB", "RB", {{{C::Tag, -1, ","}}, {{C::Word, 0, "up"}}}}, // 41
    {'y', "NN", "VBP", {{{C::Word, 0, "'ve"}}}}, // 42
    {'n', "NN/NNP", "NNP", {{{C::Word, 0, "chairman"}}, {{C::Tag, 1, "NNP"}}}}, // 43
    {'n', "SYM/#", "#", {{{C::Word, 0, "#"}}}}, // 44
    {'n', "NN/VB/VBP", "VB", {{{C::Word, -1, "n't"}}}}, // 45
    {'n', "JJ/NNP", "NNP", {{{C::Word, 0, "american"}}}}, // 46
    {'n', "VBD/VBN", "VBN", {{{C::Word, -1, "has"}}}}, // 47
    {'n', "VB/NN/VBP", "NN", {{{C::Word, 0, "gain"}}}}, // 48
    {'y', "NN/JJR/VB/VBP", "JJ", {{{C::Word, 0, "third-quarter"}}}}, // 49
    {'y', "POS/NN|POS/NN|VBZ", "VBZ", {{{C::Tag, -1, "EX"}}, {{C::Word, 0, "'s"}}}}, // 50
    {'n', "IN/DT/WDT/NN", "DT", {{{C::Tag, -1, "."}}, {{C::Word, 0, "that"}}}}, // 51
    {'y', "NN", "VBP", {{{C::Word, 0, "'m"}}}}, // 52
    {'y', "JJR/NN", "JJ", {{{C::Word, 0, "year-earlier"}}}}, // 53
    {'n', "VB/VBP/NNP", "NNP", {{{C::Word, 0, "lynch"}}}}, // 54
    {'n', "NNP/NN", "NN", {{{C::Word, 0, "airline"}}}}, // 55
    {'n', "IN/DT/WDT/NN", "WDT", {{{C::Word, 0, "that"}}, {{C::Tag, 1, "VB"}}}}, // 56
    {'n', "VBD/VBN", "VBN", {{{C::Word, -1, "be"}}}}, // 57
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "TO"}}, {{C::Tag, 1, "PRP$"}}}}, // 58
    {'n', "RBS/JJS/RB", "JJS", {{{C::Word, 0, "most"}}, {{C::Tag, 1, "NNS"}}}}, // 59
    {'n', "VB/VBP", "VBP", {{{C::Tag, -1, "NNS"}}, {{C::Tag, 1, "DT"}}}}, // 60
    {'n', "VBD/VBN", "VBN", {{{C::Word, -1, "had"}}}}, // 61
    {'n', "VB/NN/VBP", "NN", {{{C::Tag, -1, "DT"}}, {{C::Word, 0, "move"}}}}, // 62
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "TO"}}, {{C::Tag, 1, "JJ"}}}}, // 63
    {'n', "VBN/VBD", "VBD", {{{C::Tag, 1, "PRP$"}}}}, // 64
    {'n', "VBN/VBD", "VBD", {{{C::Tag, -1, "NN"}}, {{C::Tag, 1, "DT"}}}}, // 65
    {'n', "WDT/IN/DT/NN", "DT", {{{C::Tag, -1, "."}}, {{C::Word, 0, "that"}}}}, // 66
    {'n', "VB/VBP/NN", "NN", {{{C::Word, 0, "use"}}, {{C::Tag, 1, "IN"}}}}, // 67
    {'n', "NN/NNP/VBP/VB", "NNP", {{{C::Word, 0, "bank"}}, {{C::Tag, 2, "NNP"}}}}, // 68
    {'n', "JJ/NNP", "NNP", {{{C::Word, 1, "'s"}}}}, // 69
    {'n', "JJ/RB", "RB", {{{C::Word, 0, "much"}}, {{C::Tag, 1, "JJR"}}}}, // 70
    {'n', "NN/VB/VBP/NNP", "NNP", {{{C::Word, 0, "institute"}}}}, // 71
    {'n', "NN/NNP", "NNP", {{{C::Word, 1, "bush"}, {C::Word, 2, "bush"}}}}, // 72
    {'n', "DT/PDT/RB", "PDT", {{{C::Word, 0, "all"}}, {{C::Tag, 1, "DT"}}}}, // 73
    {'n', "JJR/RBR", "RBR", {{{C::Word, 0, "more"}}, {{C::Tag, 1, "RB"}}}}, // 74
    {'n', "NNS/VBZ", "VBZ", {{{C::Word, -1, "it"}}}}, // 75
    {'n', "JJ/NNP", "NNP", {{{C::Word, 0, "federal"}}, {{C::Word, 1, "reserve"}}}}, // 76
    {'n', "VB/NN/NNP/VBP", "NNP", {{{C::Word, 0, "express"}}}}, // 77
    {'n', "NN/NNP", "NNP", {{{C::Tag, -1, "JJ"}}, {{C::Word, 0, "union"}}}}, // 78
    {'n', "JJ/NNP", "NNP", {{{C::Word, 0, "eastern"}}}}, // 79
    {'n', "NN/NNP/VBP/VB", "NNP", {{{C::Tag, -1, "NNP"}}, {{C::Word, 0, "bank"}}}}, // 80
    {'n', "VBN/VBD", "VBD", {{{C::Tag, -1, "NNP"}}, {{C::Tag, 1, "DT"}}}}, // 81
    {'y', "NN", "MD", {{{C::Word, 0, "'ll"}}}}, // 82
    {'n', "NN/VB/NNP/VBP", "NNP", {{{C::Word, 0, "judge"}}, {{C::Tag, 1, "NNP"}}}}, // 83
    {'n', "VB/VBP", "VBP", {{{C::Word, -1, "they"}}}}, // 84
    {'n', "NN/NNP", "NNP", {{{C::Word, 0, "university"}}}}, // 85
    {'n', "JJ/NN", "NN", {{{C::Word, 0, "executive"}}}}, // 86
    {'n', "JJ/NN", "NN", {{{C::Tag, -1, "JJ/DT/IN"}}, {{C::Tag, 1, "ENND/,/."}}}}, // 87
    {'n', "JJ/NN", "NN", {{{C::Tag, -1, "JJ/DT"}}, {{C::Tag, 1, "IN"}}}}, // 88
    {'n', "JJ/NN", "NN", {{{C::Word, 1, "of"}}}}, // 89
    {'n', "JJ/NN", "NN", {{{C::Tag, 1, "VBD/VBZ"}}}}, // 90
    {'n', "JJ/NN", "NN", {{{C::Tag, 1, "MD"}}, {{C::Tag, 2, "VB"}}}}, // 91
    {'n', "JJ/NN", "NN", {{{C::Tag, 1, "CC"}}, {{C::Tag, 2, "NN"}}}}, // 92
    {'n', "JJ/NN", "NN", {{{C::Tag, -1, "PRP$/WP$/NN"}}}}, // 93
    {'n', "NN/JJ", "JJ", {{{C::Tag, 1, "NN/NNS"}}}}, // 94
    {'n', "RB/NNP", "NNP", {{{C::Tag, -1, "NNP"}}}}, // 95
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Word, -1, "have"}, {C::Word, -2, "have"}, {C::Word, -3, "have"}}}}, // 96
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Word, -1, "has"}, {C::Word, -2, "has"}, {C::Word, -3, "has"}}}}, // 97
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Word, -1, "had"}, {C::Word, -2, "had"}, {C::Word, -3, "had"}}}}, // 98
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Tag, -1, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -2, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -3, "PRP|VBZ/PRP|VBP/WP|VBZ"}}}}, // 99
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Word, -1, "was"}, {C::Word, -2, "was"}, {C::Word, -3, "was"}}}}, // 100
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Word, -1, "were"}, {C::Word, -2, "were"}, {C::Word, -3, "were"}}}}, // 101
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBN", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "VB"}}}}, // 102
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBD", {{{C::Word, -1, "she"}}}}, // 103
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBD", {{{C::Word, -1, "he"}}}}, // 104
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBD", {{{C::Word, -1, "who"}}}}, // 105
    {'n', "VB/NN/NNP/VBP/VBN/VBD", "VBD", {{{C::Word, -1, "it"}}}}, // 106
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Word, -1, "have"}, {C::Word, -2, "have"}, {C::Word, -3, "have"}}}}, // 107
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Word, -1, "has"}, {C::Word, -2, "has"}, {C::Word, -3, "has"}}}}, // 108
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Word, -1, "had"}, {C::Word, -2, "had"}, {C::Word, -3, "had"}}}}, // 109
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Tag, -1, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -2, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -3, "PRP|VBZ/PRP|VBP/WP|VBZ"}}}}, // 110
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Word, -1, "was"}, {C::Word, -2, "was"}, {C::Word, -3, "was"}}}}, // 111
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Word, -1, "were"}, {C::Word, -2, "were"}, {C::Word, -3, "were"}}}}, // 112
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "VB"}}}}, // 113
    {'n', "VB/VBP/VBD/VBN", "VBD", {{{C::Word, -1, "she"}}}}, // 114
    {'n', "VB/VBP/VBD/VBN", "VBD", {{{C::Word, -1, "he"}}}}, // 115
    {'n', "VB/VBP/VBD/VBN", "VBD", {{{C::Word, -1, "who"}}}}, // 116
    {'n', "VB/VBP/VBD/VBN", "VBD", {{{C::Word, -1, "it"}}}}, // 117
    {'n', "VBZ/NNS", "NNS", {{{C::Tag, -1, "DT/CD"}}}}, // 118
    {'n', "NNS/VBZ", "VBZ", {{{C::Word, -1, "one"}}}}, // 119
    {'n', "VBZ/NNS", "NNS", {{{C::Tag, -1, "IN/JJ/PRP$/WP$"}}}}, // 120
    {'n', "VBZ/NNS", "NNS", {{{C::Tag, 1, "VBP"}}}}, // 121
    {'n', "NNS/VBZ", "VBZ", {{{C::Tag, -1, "PRP/WP/NN"}}}}, // 122
    {'n', "NNS/VBZ", "VBZ", {{{C::Tag, 1, "PRP/WP/NN"}}}}, // 123
    {'n', "VB/VBP/JJ", "JJ", {{{C::Tag, -1, "DT/CD/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 124
    {'n', "VB/VBP/JJ", "JJ", {{{C::Tag, -2, "PRP/WP"}}, {{C::Tag, -1, "VBZ/VBP"}}}}, // 125
    {'n', "VB/VBP/JJ", "JJ", {{{C::Tag, -1, "PRP|VBZ/PRP|VBP/WP|VBZ"}}}}, // 126
    {'n', "JJ/VB/VBP", "VBP", {{{C::Tag, -1, "PRP/WP"}}}}, // 127
    {'n', "VB/VBP/JJ", "JJ", {{{C::Tag, -2, "VBZ/VBP"}}, {{C::Tag, -1, "PRP/WP"}}}}, // 128
    {'n', "NNS/VBZ", "VBZ", {{{C::Tag, -1, "NNP"}}, {{C::Word, 0, "lives"}}}}, // 129
    {'n', "JJ/VB/VBP", "VBP", {{{C::Tag, -1, "NNS"}}}}, // 130
    {'n', "JJ/VB/VBP", "VB", {{{C::Tag, -1, "TO/MD"}}}}, // 131
    {'n', "JJ/VB/VBP", "VB", {{{C::Word, -1, "n't"}}}}, // 132
    {'n', "JJ/VB/VBP", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "RB"}}}}, // 133
    {'n', "NN/VB/JJ/VBP", "VB", {{{C::Tag, -1, "TO/MD"}}}}, // 134
    {'n', "NN/VB/JJ/VBP", "VB", {{{C::Word, -1, "n't"}}}}, // 135
    {'n', "NN/VB/JJ/VBP", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "RB"}}}}, // 136
    {'n', "NN/VB/JJ/VBP", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 137
    {'n', "NN/VB/JJ/VBP", "JJ", {{{C::Tag, -1, "RB"}}}}, // 138
    {'n', "NN/JJ/VB/VBP", "VB", {{{C::Tag, -1, "TO/MD"}}}}, // 139
    {'n', "NN/JJ/VB/VBP", "VB", {{{C::Word, -1, "n't"}}}}, // 140
    {'n', "NN/JJ/VB/VBP", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "RB"}}}}, // 141
    {'n', "NN/JJ/VB/VBP", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 142
    {'n', "NN/JJ/VB/VBP", "JJ", {{{C::Tag, -1, "RB"}}}}, // 143
    {'n', "JJ/NN/RB/VB/VBP", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 144
    {'n', "NN/JJ/RB/VB/VBP", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 145
    {'n', "NN/JJ/RB/VB/VBP", "JJ", {{{C::Tag, -1, "RB"}}}}, // 146
    {'n', "JJ/NN/RB/VB/VBP", "VB", {{{C::Tag, -1, "TO/MD"}}}}, // 147
    {'n', "JJ/NN/RB/VB/VBP", "VB", {{{C::Word, -1, "n't"}}}}, // 148
    {'n', "JJ/NN/RB/VB/VBP", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "RB"}}}}, // 149
    {'n', "DT/LS/NN/NNP/FW", "LS", {{{C::Word, 0, "a"}}, {{C::Tag, 1, "ENND/./VBZ/MD"}}}}, // 150
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "PRP/WP"}, {C::Tag, -2, "PRP/WP"}}}}, // 151
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -1, "TO"}}}}, // 152
    {'n', "NN/VB/VBP", "VB", {{{C::Tag, -2, "VB"}}, {{C::Tag, -1, "CC"}}}}, // 153
    {'n', "JJ/NN/VB/VBP", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 154
    {'n', "NN/JJ/VB/VBP", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 155
    {'n', "NN/JJ/VB/VBP", "JJ", {{{C::Tag, -1, "RB"}}}}, // 156
    {'n', "JJ/NN/VB/VBP", "VB", {{{C::Tag, -1, "TO/MD"}}}}, // 157
    {'n', "JJ/NN/VB/VBP", "VB", {{{C::Word, -1, "n't"}}}}, // 158
    {'n', "JJ/NN/VB/VBP", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "RB"}}}}, // 159
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Word, -1, "have"}, {C::Word, -2, "have"}, {C::Word, -3, "have"}}}}, // 160
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Word, -1, "has"}, {C::Word, -2, "has"}, {C::Word, -3, "has"}}}}, // 161
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Word, -1, "had"}, {C::Word, -2, "had"}, {C::Word, -3, "had"}}}}, // 162
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Tag, -1, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -2, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -3, "PRP|VBZ/PRP|VBP/WP|VBZ"}}}}, // 163
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Word, -1, "was"}, {C::Word, -2, "was"}, {C::Word, -3, "was"}}}}, // 164
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Word, -1, "were"}, {C::Word, -2, "were"}, {C::Word, -3, "were"}}}}, // 165
    {'n', "JJ/VBN/VBD", "VBN", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "VB"}}}}, // 166
    {'n', "VB/VBP/VBD/VBN", "VBN", {{{C::Tag, -1, "VBN"}, {C::Tag, -2, "VBN"}}}}, // 167
    {'n', "VB/VBP/VBD/VBN", "VBD", {{{C::Tag, -1, "VBD"}, {C::Tag, -2, "VBD"}}}}, // 168
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Word, -1, "have"}, {C::Word, -2, "have"}, {C::Word, -3, "have"}}}}, // 169
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Word, -1, "has"}, {C::Word, -2, "has"}, {C::Word, -3, "has"}}}}, // 170
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Word, -1, "had"}, {C::Word, -2, "had"}, {C::Word, -3, "had"}}}}, // 171
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Tag, -1, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -2, "PRP|VBZ/PRP|VBP/WP|VBZ"}, {C::Tag, -3, "PRP|VBZ/PRP|VBP/WP|VBZ"}}}}, // 172
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Word, -1, "was"}, {C::Word, -2, "was"}, {C::Word, -3, "was"}}}}, // 173
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Word, -1, "were"}, {C::Word, -2, "were"}, {C::Word, -3, "were"}}}}, // 174
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "VB"}}}}, // 175
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBN", {{{C::Tag, -1, "VBN"}, {C::Tag, -2, "VBN"}}}}, // 176
    {'n', "NN/VB/VBN/VBP/VBD/JJ", "VBD", {{{C::Tag, -1, "VBD"}, {C::Tag, -2, "VBD"}}}}, // 177
    {'n', "VB/VBP/NN", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 178
    {'n', "VBP/VB/NN", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 179
    {'n', "VB/VBP/JJ/NN", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 180
    {'n', "VB/VBP/NN/JJ", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 181
    {'n', "VB/VBP/NN/JJ", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 182
    {'n', "NN/VB/VBP/JJ", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 183
    {'n', "JJ/RB", "RB", {{{C::Tag, 1, "VBD/VBN/VB/VBZ"}}}}, // 184
    {'n', "NN/VBP/VB", "VB", {{{C::Tag, -1, "TO/MD"}}}}, // 185
    {'n', "NN/VBP/VB", "VB", {{{C::Word, -1, "n't"}}}}, // 186
    {'n', "NN/VBP/VB", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "RB"}}}}, // 187
    {'n', "VBN/VB/VBD/VBP/JJ/NN", "NN", {{{C::Tag, -1, "DT/IN/JJ/PRP$/WP$"}}}}, // 188
    {'n', "NN/VBN/VB/VBD/VBP/JJ", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 189
    {'n', "VBD/VBN/JJ", "JJ", {{{C::Tag, -1, "DT/PRP$/WP$"}}, {{C::Tag, 1, "NN/NNS"}}}}, // 190
    {'n', "NN/VBG/NNP", "NNP", {{{C::WordExact, 0, "Reading"}}}}, // 191
    {'n', "JJ/NNP", "NNP", {{{C::WordExact, 0, "Nice"}}}}, // 192
    {'n', "DT/LS/NN/NNP/FW", "NN", {{{C::Tag, 1, "FW"}}}}, // 193
    {'n', "VB/VBP/JJ", "JJ", {{{C::Tag, -1, "VBN/VBG/RB"}}}}, // 194
    {'n', "VB/NN/VBP/JJ", "JJ", {{{C::Word, -1, "of"}}, {{C::Word, 0, "lead"}}}}, // 195
    {'n', "VB/NN/VBP/JJ", "JJ", {{{C::Word, -1, "with"}}, {{C::Word, 0, "lead"}}}}, // 196
    {'n', "VBD/VB/NN/NNP/VBP/VBN", "VBP", {{{C::Tag, -2, "VBD/VBZ"}}, {{C::Tag, -1, "PRP/WP"}}}}, // 197
    {'n', "VBD/VB/NN/NNP/VBP/VBN", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "PRP/WP"}}}}, // 198
    {'n', "VBD/VB/VBP/VBN", "VBP", {{{C::Tag, -2, "VBD/VBZ"}}, {{C::Tag, -1, "PRP/WP"}}}}, // 199
    {'n', "VBD/VB/VBP/VBN", "VB", {{{C::Tag, -2, "MD"}}, {{C::Tag, -1, "PRP/WP"}}}}, // 200
    {'n', "NNP|POS/NNP|VBZ", "NNP|VBZ", {{{C::Tag, 1, "VBN/VBD/VB/VBG"}}}}, // 201
    {'n', "NNP|VBZ/NNP|POS", "NNP|POS", {{{C::Tag, 1, "NN/NNS"}}}}, // 202
};
// The array takes its length from its rows, so this stops the build when a row is added or removed
// without changing CONTEXT_RULE_COUNT. It checks neither the order of the rows nor the numbers in
// their trailing comments, which have to be kept in step by hand.
static_assert(std::size(kContextRules) == CONTEXT_RULE_COUNT);

} // namespace

// The table has internal linkage, so other source files reach it through this view. The rows and
// their string literals live as long as the program, so a caller may keep the span or pointers
// into it, and nothing needs to be freed.
std::span<const ContextRule> context_rules() {
    // The conversion to a span copies no rows and takes the length from the array type, so a loop
    // over the result follows the table's real size and order.
    return kContextRules;
}

} // namespace eng
