// Test fixture of the English lexicon: static data in plain mode, the trace
// in a file of its own, a scratch folder, and a lexicon made there by the
// lexicon writer from text lines, loaded through SycGetStad and SycLoadStad
// as the tasks load it. Shared by the common code's and the tagger's tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EnglishLexiconWriter.h"
#include "engcommon/LexiconStore.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

// Writes the four files of `lines` into `dir`; the image in `image`.
inline void WriteLexicon(const std::string& lines, const std::string& dir,
                         englex::LexiconImage* image) {
    std::istringstream in(lines);
    std::vector<englex::SourceEntry> entries;
    std::string error;
    ASSERT_TRUE(englex::parse_source(in, entries, error)) << error;
    ASSERT_TRUE(englex::build_lexicon(entries, *image, error)) << error;
    ASSERT_TRUE(englex::write_lexicon_files(*image, dir, error)) << error;
}

class LexiconFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SycResetReporting();
        trace_ = std::tmpfile();
        ASSERT_NE(trace_, nullptr);
        SycSetTraceFile(trace_);
        ASSERT_EQ(SycLoadStatic(nullptr, nullptr, 0, 0), 1);
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("englex_" + std::to_string(::getpid()) + "_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        SycFreeInitStatic();
        SycFreeExecStatic();
        SycSetTraceFile(nullptr);
        std::fclose(trace_);
        std::filesystem::remove_all(dir_);
    }

    std::string Trace() {
        std::fflush(trace_);
        std::rewind(trace_);
        std::string all;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, trace_)) > 0;)
            all.append(buf, n);
        std::fseek(trace_, 0, SEEK_END);
        return all;
    }

    // Writes the four files of `lines` into the scratch folder.
    void Write(const std::string& lines) { WriteLexicon(lines, dir_.string(), &image_); }

    std::string Path(int file) const {
        return (dir_ / eng::kLexiconFileNames[file].defaultName).string();
    }

    // Loads file `file` (0-3) with its reader; 0 when loading failed.
    uint32_t LoadOne(int file) {
        static const SycStadReader kReaders[4] = {eng::load_lexicon_bytes, eng::load_lexicon_totals,
                                                  eng::load_group_counts, eng::load_group_offsets};
        SycStad e = SycGetStad(SYC_ZONE_EXEC, SYC_STAD_READER, Path(file).c_str(),
                               eng::kLexiconDataDir, nullptr);
        if (!e) return 0;
        if (!SycLoadStad(kReaders[file], SYC_ZONE_EXEC, e, nullptr) || e.state() != SYC_STAD_LOADED)
            return 0;
        return e.handle();
    }

    // Loads all four; false when one fails.
    bool Load() {
        lex_ = eng::LexiconFiles{};
        lex_.records = LoadOne(0);
        lex_.totals = LoadOne(1);
        lex_.groups = LoadOne(2);
        lex_.offsets = LoadOne(3);
        return lex_.records && lex_.totals && lex_.groups && lex_.offsets;
    }

    void Make(const std::string& lines) {
        Write(lines);
        ASSERT_TRUE(Load()) << Trace();
    }

    FILE* trace_ = nullptr;
    std::filesystem::path dir_;
    englex::LexiconImage image_;
    eng::LexiconFiles lex_;
};
