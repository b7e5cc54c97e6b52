// The prosody stages' word classes and constituent forms: a tag (parts
// joined by "|") becomes a packed class, five bits a part, and a bracket
// label a form 0-6. The two tables are whole. Used by the sentence reading;
// phrasing, prominence and the decision trees test only these integers.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

struct TagClass {
    const char* tag;
    int32_t cls;
};
struct LabelForm {
    const char* label;
    int32_t form;
};

constexpr int WORD_CLASS_ROWS = 50;
constexpr int FORM_ROWS = 26;

// Classes the stages name.
enum : int32_t {
    WC_FINAL = 1, WC_COMMA = 2, WC_COLON = 8, WC_ADJ = 9, WC_ADV = 10, WC_CD = 11, WC_CC = 12,
    WC_DT = 13, WC_UH = 15, WC_MD = 16, WC_NOUN = 17, WC_RP = 18, WC_POS = 19, WC_PRON = 20,
    WC_IN = 21, WC_SYM = 22, WC_EX = 23, WC_TO = 24, WC_VERB = 25, WC_AUX = 26, WC_WDT = 27,
    WC_WP = 28, WC_WRB = 29,
};
// Forms.
enum : int32_t {
    FORM_ADJP = 0, FORM_ADVP = 1, FORM_CLAUSE = 2, FORM_NP = 3, FORM_PP = 4, FORM_VP = 5, FORM_OTHER = 6,
};

std::span<const TagClass> word_class_table(); // without the ending rows
std::span<const LabelForm> form_table();

int32_t tag_to_class(const char* tag);
int32_t label_to_form(const char* label);

inline int32_t first_class(int32_t v) {
    return v & 31;
}
inline int32_t second_class(int32_t v) {
    return (v >> 5) & 31;
}

} // namespace eng
