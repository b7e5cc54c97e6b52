// What the tests of the later Italian tasks (ieti, ipho, ipri) share: the
// SYC_ITA_HLP payload of a cell written field by field, and one task row
// wired between two rings with the Italian test voices (Lia Italian, Ana
// Brazilian), a scratch folder with its resource file, and a one-line
// summary of what the task put. Header only, for test binaries.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "sonaro_test/WiredTask.h"
#include "syk/SycItem.h"

namespace ita_test {

// Fields of the item, in header order.
enum HlpField { kWord = 0, kPunct, kEos, kTag, kXsc, kBracket, kComment };

// The payload: seven little-endian offsets into the area after the 28-byte
// header (0: field absent), the area starting with one zero byte.
inline std::string HlpPayload(const std::vector<std::pair<HlpField, std::string>>& fields) {
    std::string head(28, '\0'), area(1, '\0');
    for (const auto& [f, text] : fields) {
        const uint32_t off = static_cast<uint32_t>(area.size());
        for (int i = 0; i < 4; ++i)
            head[static_cast<size_t>(4 * f + i)] = static_cast<char>(off >> (8 * i));
        area += text;
        area += '\0';
    }
    return head + area;
}

inline std::string Word(const std::string& w, const std::string& tag = "",
                        const std::string& xsc = "") {
    std::vector<std::pair<HlpField, std::string>> f = {{kWord, w}};
    if (!tag.empty()) f.push_back({kTag, tag});
    if (!xsc.empty()) f.push_back({kXsc, xsc});
    return HlpPayload(f);
}

inline std::string Punct(const std::string& p, const std::string& eos = "") {
    std::vector<std::pair<HlpField, std::string>> f = {{kPunct, p}};
    if (!eos.empty()) f.push_back({kEos, eos});
    return HlpPayload(f);
}

constexpr uint32_t kSentenceMark = 48u << 16;

class ItaWired : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("ita_wired_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Write("voix.dsc",
              "Lia   it.ITA.iso8859-1  -  F  90 200 320  100 100  80  hibr  lia.rgl  lia16.dsc  "
              "l.16000\n"
              "Ana   br.BRA.iso8859-1  -  F  90 200 320  100 100  80  hibr  ana.rgl  ana16.dsc  "
              "l.16000\n");
        ASSERT_EQ(VoiceLoad(Path("voix.dsc").c_str()), 1);
    }
    void TearDown() override {
        WiredRow::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return Path(name);
    }
    // The resource file of the scratch folder, loaded.
    void Resources(const std::string& text) {
        ASSERT_EQ(SycLoadResources(Write("rsrc.dsc", text).c_str()), 1);
    }
    // Opens the row on Lia (voice 0, Italian), or Ana when `italian` is false.
    void Open(const SycModule& row, bool italian = true) {
        OpenRow(row, italian ? std::vector<uint8_t>{1, 2} : std::vector<uint8_t>{2, 1});
    }

    // One activation of the exec hook; nothing when the row did not open
    // (its failure is already reported).
    void Run() {
        if (opened_) Exec();
    }

    std::filesystem::path dir_;
};

// An HLP field of a task output ("" when absent).
inline std::string Field(const sonaro_test::TaskOut& o, HlpField f) {
    if (o.kind != SYC_ITA_HLP || o.data.size() < 28) return "";
    uint32_t off = 0;
    for (int i = 0; i < 4; ++i)
        off |= static_cast<uint32_t>(o.data[static_cast<size_t>(4 * f + i)]) << (8 * i);
    if (off == 0 || 28 + off >= o.data.size()) return "";
    return std::string(reinterpret_cast<const char*>(o.data.data() + 28 + off));
}

} // namespace ita_test
