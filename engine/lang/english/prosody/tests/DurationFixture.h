// Test helpers of the duration model: a model file's text from a writer
// description, and a small model whose numbers the duration tests use.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EnglishDurationsWriter.h"

// Onsets and nuclei of a few phones; final syllables weigh strength 1 and
// lengthening 2 at every location, non-final ones strength 0.5.
inline const char* const kSmallDurations =
    "root 80 10\n"
    "stat 60 10 onset\n"
    "stat 70 10 onset t\n"
    "stat 75 10 onset t 1/1\n"
    "stat 90 20 open\n"
    "stat 110 20 open ou\n"
    "stat 120 20 open ou 0\n"
    "stat 130 20 open ou 0 final\n"
    "stat 100 20 open ou 0 non-final\n"
    "stat 10 2 coda\n"
    "stat 10 2 coda s\n";

inline std::string DurationsText(const std::string& description, bool weights = true) {
    std::istringstream in(description);
    engdur::DurationsSource src;
    std::string error, text;
    EXPECT_TRUE(engdur::parse_source(in, src, error)) << error;
    if (weights)
        for (int loc = 0; loc < 13; ++loc) {
            src.weights[0][loc][0] = 1;
            src.weights[0][loc][1] = 2;
            src.weights[1][loc][0] = 0.5;
        }
    EXPECT_TRUE(engdur::write_model_text(src, text, error)) << error;
    return text;
}
