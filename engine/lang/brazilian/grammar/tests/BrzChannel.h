// Test fixture of the Brazilian grammar and prosody tasks: runs a channel
// of tasks through a real task run (SykRun), between the "null" row's plain
// input and output files. The plain input cannot carry word records or
// exception items, so a small feeder task of the tests ("brzfeed") turns
// text lines into them:
//   "#BRZ word|phonemes|syllables|stress|class"  -> SYC_BRZ_HLP record
//   "#EXC ortho|phone"                           -> SYC_EXCEPT item
// and passes every other item on. The master stops the run when the end of
// the channel is acknowledged. Shared by the grammar and prosody tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "bgra/BrzHlpRecord.h"
#include "itemtext/ItemText.h"
#include "sonaro_test/ChannelRunner.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"
#include "stad/SycStatic.h"

namespace brz_test {

inline std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// The feeder's conversion of one text line; false when the line is plain text.
inline bool FeedLine(SykTask* t, const std::string& line, SycItem* out) {
    std::string l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
        l.pop_back();
    if (l.rfind("#BRZ ", 0) == 0) {
        std::vector<std::string> f = Split(l.substr(5), '|');
        f.resize(5);
        SycItem rec;
        rec.kind = SYC_BRZ_HLP;
        rec.length = BRZ_HLP_SIZE;
        if (SycTake(t, &rec) < 0) return false;
        BrzHlpFill(rec.data, f[0], f[1], f[2], std::atoi(f[3].c_str()),
                   f[4].empty() ? 13 : std::atoi(f[4].c_str()));
        *out = rec;
        return true;
    }
    if (l.rfind("#EXC ", 0) == 0) {
        std::vector<std::string> f = Split(l.substr(5), '|');
        f.resize(2);
        *out = ExceptMake(t, "", f[1].c_str(), "", f[0].c_str(), "");
        return true;
    }
    return false;
}

inline int FeedExec(SykTask* t) {
    for (;;) {
        switch (SykGo(t)) {
        case SYK_GO_READ: {
            SycItem it = SycGet(t);
            if (it.kind == SYC_NULL) {
                SykNullSeen(t);
                break;
            }
            if (it.kind == SYC_FIN) {
                SykExit(t, static_cast<int>(it.value));
                break;
            }
            if (it.length != 0 && it.data == nullptr) SycKeep(t, &it);
            SycItem made;
            if (it.kind == SYC_TXT &&
                FeedLine(t,
                         std::string(reinterpret_cast<const char*>(it.data),
                                     static_cast<size_t>(it.length < 0 ? -it.length : it.length)),
                         &made)) {
                SycRelease(t, &it);
                SycPut(t, &made);
            } else {
                SycPut(t, &it);
            }
            if (it.kind == SYC_FLUSH) SykSegmentEnd(t);
            break;
        }
        case SYK_GO_NEXT:
            SykCallNext(t);
            break;
        case SYK_GO_LEAVE:
            return SykStatus(t);
        default:
            SykExit(t, SYK_EXIT_BAD_GO);
            break;
        }
    }
}

inline int FeedInit(SykTask*, const uint8_t*, int, char**, void*) {
    return 1;
}

constexpr SycModule FeederRow() {
    SycModule m;
    m.init = FeedInit;
    m.exec = FeedExec;
    m.name = "brzfeed 1.0 (test feeder)";
    return m;
}

constexpr SycModule NullRow() {
    SycModule m;
    m.name = "null";
    m.openIn = fopen_nos_in;
    m.closeIn = fclose_nos_in;
    m.get = fread_nos_item;
    m.read = fread_nos_data;
    m.openOut = fopen_nos_out;
    m.closeOut = fclose_nos_out;
    m.put = fwrite_nos_item;
    return m;
}

} // namespace brz_test

class BrzChannel : public ::testing::Test {
  protected:
    // Runs `tasks` (names of rows of `table`) on the plain input text with
    // the fixture voices and resources; returns the output's item lines
    // with runs of blanks made single.
    std::vector<std::string> Run(std::span<const SycModule> table,
                                 const std::vector<const char*>& tasks, const std::string& input,
                                 const std::string& resources = "rsrc.dsc",
                                 const std::string& voices = "voix.dsc") {
        sonaro_test::ChannelResult r = sonaro_test::RunChannel(
            {table, tasks, input, Data(voices), resources.empty() ? std::string() : Data(resources),
             "", {}});
        runResult_ = r.status;
        trace_ = r.trace;
        std::vector<std::string> lines;
        for (std::string& c : sonaro_test::Compact(r.lines))
            if (!c.empty()) lines.push_back(std::move(c));
        return lines;
    }

    static std::string Data(const std::string& name) { return sonaro_test::TestData(name); }

    int runResult_ = -1;
    std::string trace_;
};

// One task wired by hand between two rings, for what a channel run cannot
// reach (interrupts between items).
class BrzWired : public sonaro_test::WiredRow {
  protected:
    // Loads the fixture files and opens the task for voice 0 (others served).
    void Open(const SycModule& row) {
        ASSERT_EQ(SycLoadResources(Data("rsrc.dsc").c_str()), 1);
        ASSERT_EQ(VoiceLoad(Data("voix.dsc").c_str()), 1);
        std::vector<uint8_t> flags(SYK_VOICE_FLAGS, 2);
        flags[0] = 1;
        OpenRow(row, flags);
    }
    static std::string Data(const std::string& name) { return sonaro_test::TestData(name); }
    // A word record as the feeder makes it.
    static std::string Record(const std::string& word, const std::string& phonemes,
                              const std::string& syllables, int stress, int cls) {
        std::string r(BRZ_HLP_SIZE, '\0');
        BrzHlpFill(reinterpret_cast<uint8_t*>(r.data()), word, phonemes, syllables, stress, cls);
        return r;
    }
};
