// make-english-blocks rules|duration|trees|labels|stress FILE...: writes FILE.blk beside
// each text file, the block its engine reader would make from it (parsed
// and encoded by the reader's own code), so that an init needs no parsing.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engcommon/PrebuiltBlock.h"
#include "engcommon/StaticFile.h"
#include "enlp/LabelPairs.h"
#include "epro/DurationModel.h"
#include "epro/TrainedTrees.h"
#include "exsc/Rules.h"
#include "exsc/StressTable.h"

namespace {

// Makes one prebuilt block per text file: main picks the block tag for the kind in argv[1], then
// reads each file whole, has encode turn it into bytes and writes them beside the text under that
// tag. encode compares the kind names in turn and takes what is left as duration, so it relies on
// main having refused unknown kinds. Stress and labels go from text straight to a block; the
// others are parsed into a model first. The first file that fails ends the run with 1, and blocks
// written before it stay.
bool encode(const char* kind, const std::string& text, std::vector<uint8_t>& block) {
    if (std::strcmp(kind, "rules") == 0) {
        eng::RuleSet set;
        if (!eng::parse_rules_text(text, set)) return false;
        block = eng::encode_rules(set);
        return true;
    }
    if (std::strcmp(kind, "stress") == 0) {
        std::string error;
        if (!eng::encode_stress_file(text, block, error)) {
            std::fprintf(stderr, "make-english-blocks: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    if (std::strcmp(kind, "labels") == 0) {
        std::string error;
        if (!eng::encode_label_pair_file(text, block, error)) {
            std::fprintf(stderr, "make-english-blocks: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    if (std::strcmp(kind, "trees") == 0) {
        eng::TrainedTrees trees;
        std::string error;
        if (!eng::parse_trained_trees(text, trees, error)) {
            std::fprintf(stderr, "make-english-blocks: %s\n", error.c_str());
            return false;
        }
        block = eng::encode_trained_trees(trees);
        return true;
    }
    // Any kind not matched above lands here, so a new kind given a tag in main but no branch in
    // encode would be parsed as a duration model.
    eng::DurationModel model;
    if (!eng::parse_duration_model(text, model)) return false;
    block = eng::encode_duration_model(model);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The argument count is tested first, so argv[1] is read only when it is there. A kind without
    // a file and an unknown kind both give null, hence the usage text and exit code 2.
    const char* tag = argc < 3                                ? nullptr
                      : std::strcmp(argv[1], "rules") == 0    ? eng::kRulesBlockTag
                      : std::strcmp(argv[1], "duration") == 0 ? eng::kDurationBlockTag
                      : std::strcmp(argv[1], "trees") == 0    ? eng::kTreesBlockTag
                      : std::strcmp(argv[1], "labels") == 0   ? eng::kLabelPairsBlockTag
                      : std::strcmp(argv[1], "stress") == 0   ? eng::kStressBlockTag
                                                              : nullptr;
    if (tag == nullptr) {
        std::fprintf(stderr,
                     "usage: make-english-blocks rules|duration|trees|labels|stress FILE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        std::string text, error;
        std::vector<uint8_t> block;
        if (!eng::read_whole_file(argv[i], text)) {
            std::fprintf(stderr, "make-english-blocks: cannot read %s\n", argv[i]);
            return 1;
        }
        // For stress, labels and trees encode has already printed the reason; for rules and
        // duration this message is the only one.
        if (!encode(argv[1], text, block)) {
            std::fprintf(stderr, "make-english-blocks: %s does not parse\n", argv[i]);
            return 1;
        }
        // Stamped with the text's size and hash, never its file's time: the
        // same text gives the same block on every machine.
        if (!eng::write_prebuilt_block(std::string(argv[i]) + eng::kPrebuiltSuffix, tag, text, block,
                                       error)) {
            std::fprintf(stderr, "make-english-blocks: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
