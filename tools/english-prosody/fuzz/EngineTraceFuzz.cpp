// Fuzz target of the engine's trace reader and the teacher's matching: the
// input is a trace; what reads is matched with a teacher's reading of the
// same letters and run through the accent and boundary stage, which must
// give every decision a row of its tree's questions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "EngineTrace.h"
#include "ProsodyTreeFit.h"
#include "fuzz/QuietEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::fuzz::QuietEngine();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    size_t bad = 0;
    const auto sentences = enprosody::read_engine_trace(in, bad);
    std::vector<enprosody::Utterance> teacher;
    for (const eng::Sentence& s : sentences) {
        enprosody::Utterance u;
        u.text = "t" + std::to_string(teacher.size());
        for (size_t i = 0; i < s.words.size(); ++i) {
            const std::string id = "w" + std::to_string(i);
            u.words.push_back({id, i % 3 ? "NB" : "B", "nn", s.words[i].text});
            for (size_t k = 0; k < s.words[i].syllables.size(); ++k)
                u.syllables.push_back({id + "s" + std::to_string(k), id, 1, k ? "NONE" : "H*", i % 3 ? "NONE" : "L-H%"});
        }
        teacher.push_back(u);
    }
    const enprosody::TreeExamples e = enprosody::tree_examples(sentences, teacher);
    for (const auto* side : {&e.train, &e.held})
        for (const enprosody::ClassExamples& c : *side)
            if (c.x.size() != c.y.size() * c.questions.size()) abort();
    return 0;
}
