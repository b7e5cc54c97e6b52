// Fixture of the regulator's channel tests: a voice with a linear 16 kHz
// dictionary of one part written by the test (descriptor, phoneme file,
// 2,112-byte segmentation records, speech signal), the rgl task hand-wired
// between two item rings as in a channel (the engine's wired-row fixture),
// and builders of the phone and unit-list items the matcher sends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "dico/DicoFiles.h"
#include "rgl/Rgl.h"
#include "sonaro_test/WiredTask.h"
#include "stad/SycStatic.h"
#include "syk/SycMessage.h"

struct OutItem : sonaro_test::TaskOut {
    int i16(int off) const { return static_cast<int16_t>(data[off] | data[off + 1] << 8); }
    int32_t i32(int off) const {
        return static_cast<int32_t>(data[off] | data[off + 1] << 8 | data[off + 2] << 16 |
                                    static_cast<uint32_t>(data[off + 3]) << 24);
    }
    float f32(int off) const {
        const uint32_t b = static_cast<uint32_t>(i32(off));
        float f;
        std::memcpy(&f, &b, 4);
        return f;
    }
    // UnitFrame fields.
    int n() const { return i16(6); }
    float dur(int i) const { return f32(16 + 4 * i); }
    float pitch(int i) const { return f32(16 + 4 * (n() - 1) + 4 * i); }
    int32_t mark(int i) const { return i32(8 * n() + 8 + 4 * i); }
    std::string codes() const {
        const int at = 14 * n() + 8 + (i16(14) == 1 ? 2 : 0);
        return std::string(reinterpret_cast<const char*>(data.data()) + at, 4);
    }
};

// One phone part: duration in ms and the pitch change over it.
struct Part {
    int ms;
    int change;
};

inline std::string PhoneItem(const char* code, int pitchCode, const std::vector<Part>& parts) {
    std::string p(8 + 4 * parts.size(), '\0');
    const int n = static_cast<int>(parts.size());
    p[0] = static_cast<char>(n);
    p[1] = static_cast<char>(n >> 8);
    p[2] = code[0];
    p[3] = code[1] ? code[1] : ' ';
    p[4] = static_cast<char>(pitchCode);
    p[5] = static_cast<char>(pitchCode >> 8);
    for (size_t j = 0; j < parts.size(); ++j) {
        p[8 + 4 * j] = static_cast<char>(parts[j].ms);
        p[9 + 4 * j] = static_cast<char>(static_cast<int8_t>(parts[j].change));
    }
    return p;
}

// A unit list over records `first`, `first` + 1 ... (n offsets).
inline std::string UnitItem(int n, int first = 0, int part = 0) {
    std::string p(RGL_LIST_BYTES, '\0');
    p[0] = static_cast<char>(n);
    p[2] = static_cast<char>(part);
    for (int k = 0; k < n && k < RGL_MAX_LIST; ++k) {
        const uint32_t off = static_cast<uint32_t>((first + k) * RGL_SEG_RECORD);
        for (int b = 0; b < 4; ++b)
            p[4 + 4 * k + b] = static_cast<char>(off >> (8 * b));
    }
    return p;
}

constexpr int kRecords = 24;
constexpr int kRecordBytes = 3200; // signal bytes per record

// The voice files in `dir`: voix.dsc (voice Ana on ana16.dsc), the
// descriptor, its phoneme file, ana1.seg and ana1.ana. Every record: marks
// 0..500 every 100 samples up to the boundary (5), then 600..1500, so its
// last part is 1,000 samples; record r's signal starts at byte r x 3,200.
inline void WriteVoiceFiles(const std::filesystem::path& dir) {
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    auto put32 = [](std::string& s, size_t at, int32_t v) {
        for (int b = 0; b < 4; ++b)
            s[at + b] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
    };
    write("voix.dsc",
          "Ana br.BRA.iso8859-1 - F 0 200 0 100 100 80 hibr ana.rgl ana16.dsc l.16000\n");
    const std::string head =
        "version Avril 92\nbr\nFEM\n60\n200\n320\n100\n3\ndiphone\nNON_COMPRESSE\n16000\n"
        "LINEAIRE\nINTEL\nana.rgl\nana.axm\nana1.seg\nana1.ana\nPHONEMES\n";
    write("ana16.dsc", head);
    std::string pho = head;
    for (int i = 0; i < 26; ++i)
        pho += std::string{static_cast<char>('a' + i), ' '} + " CO PS 1\n";
    write("ana16.dsc.pho", pho);
    std::string seg(static_cast<size_t>(kRecords) * RGL_SEG_RECORD, '\0');
    for (int r = 0; r < kRecords; ++r) {
        const size_t at = static_cast<size_t>(r) * RGL_SEG_RECORD;
        put32(seg, at + 16, r * kRecordBytes);
        put32(seg, at + 20, (r + 1) * kRecordBytes);
        put32(seg, at + 36, 0);
        put32(seg, at + 40, 5);
        put32(seg, at + 44, 15);
        for (int j = 0; j <= 15; ++j) {
            put32(seg, at + 64 + 8 * j, j * 100);
            seg[at + 68 + 8 * j] = 1;
        }
    }
    write("ana1.seg", seg);
    std::string ana(static_cast<size_t>(kRecords) * kRecordBytes, '\0');
    for (size_t i = 0; i < ana.size(); ++i)
        ana[i] = static_cast<char>(i % 251);
    write("ana1.ana", ana);
}

class RglChannel : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        processName_ = "VUDU32";
        WiredRow::SetUp();
        DicoSetOnDemand(false);
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("rgl_test_" + std::to_string(::getpid()) + "_" + leaf);
        std::filesystem::create_directories(dir_);
        WriteVoice();
    }
    void TearDown() override {
        WiredRow::TearDown();
        DicoSetOnDemand(false);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    void WriteVoice() { WriteVoiceFiles(dir_); }
    // Opens the task on voice 0 with the module arguments `args`.
    void Open(std::vector<std::string> args = {}) {
        ASSERT_EQ(VoiceLoad((dir_ / "voix.dsc").c_str()), 1) << Trace();
        args.insert(args.begin(), "rgl"); // argv[0] names the task
        OpenRow(RglRow(), {1}, std::move(args), "rgl");
    }
    RglContext* Ctx() { return static_cast<RglContext*>(SycGetPrivateData(&task_)); }
    std::vector<OutItem> Take() {
        std::vector<OutItem> out;
        for (sonaro_test::TaskOut& o : TakeItems())
            out.push_back(OutItem{std::move(o)});
        return out;
    }
    static std::vector<int> Kinds(const std::vector<OutItem>& v) {
        std::vector<int> k;
        for (const OutItem& o : v)
            k.push_back(o.kind);
        return k;
    }
    static const OutItem* First(const std::vector<OutItem>& v, int kind) {
        for (const OutItem& o : v)
            if (o.kind == kind) return &o;
        return nullptr;
    }

    std::filesystem::path dir_;
};
