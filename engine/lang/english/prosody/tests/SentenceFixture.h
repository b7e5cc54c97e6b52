// Test helpers of the prosody stages: a sentence read from a compact
// description of its items, separated by ";":
//   "(NP"  an opening bracket       ")"  a closing bracket
//   "w WORD TAG XSC..."  a word with its transcription (the rest)
//   "p MARK TAG"         a punctuation mark
//   "h SLOT"             a held item
// The cells live as long as the fixture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "english/Lngst.h"
#include "epro/SentenceReading.h"
#include "libtarch.h"
#include "sonaro_test/ReportCapture.h"
#include "syk/SycMessage.h"

class SentenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        capture_ = std::make_unique<sonaro_test::ReportCapture>();
    }
    void TearDown() override {
        for (tarch::cell* c : cells_)
            tarch::cell_free(c);
    }
    std::string Trace() { return capture_->text(); }

    eng::Sentence Read(const std::string& description) {
        const PpxKeys& k = eng::LngstKeys();
        std::vector<eng::ItemRef> items;
        std::stringstream all(description);
        for (std::string part; std::getline(all, part, ';');) {
            std::istringstream in(part);
            std::string kind;
            if (!(in >> kind)) continue;
            if (kind == "h") {
                int slot = 0;
                in >> slot;
                items.push_back({true, slot, nullptr});
                continue;
            }
            tarch::cell* c = tarch::cell_new();
            cells_.push_back(c);
            if (kind[0] == '(' || kind == ")") {
                tarch::cell_pset(k.bracket, kind.c_str(), c);
            } else if (kind == "w") {
                std::string word, tag, xsc;
                in >> word >> tag;
                std::getline(in, xsc);
                tarch::cell_pset(k.word, word.c_str(), c);
                tarch::cell_pset(k.tag, tag.c_str(), c);
                tarch::cell_pset(k.xsc, xsc.c_str(), c);
            } else if (kind == "p") {
                std::string mark, tag;
                in >> mark >> tag;
                tarch::cell_pset(k.punct, mark.c_str(), c);
                tarch::cell_pset(k.tag, tag.c_str(), c);
            } else if (kind == "g") {
                std::string word;
                in >> word;
                tarch::cell_pset(k.word, word.c_str(), c);
                tarch::cell_pset(k.tag, "NN", c);
                tarch::cell_pset(k.comment, "_GARBAGE_", c);
            }
            items.push_back({false, 0, c});
        }
        eng::Sentence s;
        eng::read_sentence(items, s, recency_);
        return s;
    }

    eng::RecencyStack recency_;
    std::vector<tarch::cell*> cells_;
    std::unique_ptr<sonaro_test::ReportCapture> capture_;
};
