// A MorphData block for the tests: the writer's eleven files from a
// description, loaded in the global init's order by the readers and the
// build operations, into a heap block (no static data).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GermanMorphWriter.h"
#include "dmor/MorphData.h"
#include "dmor/MorphFiles.h"

// Turns a description text into a filled morphology block by writing it out as files in a fresh
// temporary directory and reading those back through the loaders. FreshBlock takes no files: it
// only resets the tables, and ReadLexicon and ReadGrammar then feed a string to the line readers
// as if it were a file. In both classes the block is a view of the bytes held in the vector beside
// it, so it must not be used once its fixture is gone.
class MorphFixture {
  public:
    explicit MorphFixture(const std::string& description) : bytes_(dmor::kMorphDataSize) {
        // mkdtemp replaces the X's in place, so the template must be a writable array and not a
        // literal.
        char tmpl[] = "/tmp/dmor-testXXXXXX";
        dir_ = ::mkdtemp(tmpl);
        std::string error;
        ok_ = germandata::WriteMorphFiles(description, dir_, resources_, error);
        EXPECT_TRUE(ok_) << error;
        m_ = dmor::MorphBlock(bytes_.data(), true);
        // EXPECT_TRUE does not leave the constructor, so a failed write is stopped here, before
        // the loaders look for files.
        if (!ok_) return;
        auto file = [&](const char* name) { return dir_ + "/" + name + ".txt"; };
        auto lex = [&](const char* name, int cls) {
            EXPECT_TRUE(dmor::LoadLexiconFile(m_, file(name).c_str(), cls));
        };
        auto gram = [&](const char* name) {
            EXPECT_TRUE(dmor::LoadNfaFile(m_, file(name).c_str()));
        };
        dmor::InitLexAndSym(m_);
        lex("GTwolLex", dmor::kClassGraphemic);
        gram("GTwolGram");
        dmor::InitGtwol(m_);
        dmor::InitLexAndSym(m_);
        dmor::InitPtwol(m_);
        lex("PTwolLex0", dmor::kClassPhonetic);
        gram("PTwolGram0");
        // The number is the set's turn in the rewriting: set 1 works on the result of set 0.
        dmor::AddPtwol(m_, 0);
        lex("PTwolLex1", dmor::kClassPhonetic);
        gram("PTwolGram1");
        dmor::AddPtwol(m_, 1);
        lex("FuncLex", dmor::kClassFunction);
        lex("MorphLex", dmor::kClassMorpheme);
        lex("PropLex", dmor::kClassMorpheme);
        lex("ClusLex", dmor::kClassCluster);
        gram("WordGram");
        dmor::FinalPrep(m_);
    }
    ~MorphFixture() {
        // With an error_code a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy's block would still point into the original's bytes, and both destructors would
    // remove the same directory.
    MorphFixture(const MorphFixture&) = delete;
    MorphFixture& operator=(const MorphFixture&) = delete;

    const dmor::MorphBlock& block() const { return m_; }
    const std::string& dir() const { return dir_; }
    const std::string& resources() const { return resources_; }

  private:
    std::vector<uint8_t> bytes_;
    dmor::MorphBlock m_;
    std::string dir_, resources_;
    bool ok_ = false;
};

// A block of the reset tables alone, for the readers' own tests.
class FreshBlock {
  public:
    FreshBlock() : bytes_(dmor::kMorphDataSize), m_(bytes_.data(), true) {
        dmor::InitLexAndSym(m_);
        m_.resetAutomaton();
    }
    const dmor::MorphBlock& block() const { return m_; }

  private:
    std::vector<uint8_t> bytes_;
    dmor::MorphBlock m_;
};

// Reads text through a reader via a memory stream.
inline void ReadLexicon(const dmor::MorphBlock& m, const std::string& text, int cls) {
    FILE* f = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    dmor::ReadLexiconLines(m, f, cls);
    std::fclose(f);
}

inline void ReadGrammar(const dmor::MorphBlock& m, const std::string& text) {
    FILE* f = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    dmor::ReadNfaLines(m, f);
    std::fclose(f);
}
