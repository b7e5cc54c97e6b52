// Test fixtures of the front-end tasks, over the engine's test support:
// FrontChannel runs tasks of the engine's module table through a real task
// run on a plain input text and gives back the output's item lines;
// WiredTask wires one row by hand for inputs the plain input cannot carry
// (bytes 0 to 5, bookmarks). Voices and resources come from the
// component's fixture files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "modules/SonaroModules.h"
#include "sonaro_test/ChannelRunner.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"

namespace front_test {

using sonaro_test::ReadAll;

struct RunOptions {
    std::string voices = "voix.dsc";     // in the component's tests/data
    std::string resources;               // "" for none
    std::string taskParams;              // "prm" text of the SYN set
    std::vector<std::string> moduleArgs; // what follows /m
};

} // namespace front_test

class FrontChannel : public ::testing::Test {
  protected:
    using Options = front_test::RunOptions;

    // Runs `tasks` on `input` (the plain input file's text). Returns the
    // output's item lines; the run's trace stays in trace_.
    std::vector<std::string> Run(const std::vector<const char*>& tasks, const std::string& input,
                                 const Options& o = Options{}) {
        sonaro_test::ChannelResult r = sonaro_test::RunChannel(
            {SonaroModuleTable(), tasks, input, Data(o.voices),
             o.resources.empty() ? std::string() : Data(o.resources), o.taskParams, o.moduleArgs});
        runResult_ = r.status;
        trace_ = r.trace;
        return r.lines;
    }

    static std::string Data(const std::string& name) { return sonaro_test::TestData(name); }

    // The lines of one kind only (by the name column).
    static std::vector<std::string> OfKinds(const std::vector<std::string>& lines,
                                            std::vector<std::string> kinds) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            for (const std::string& k : kinds)
                if (l.compare(0, k.size(), k) == 0 && (l.size() == k.size() || l[k.size()] == ' '))
                    out.push_back(l);
        return out;
    }

    static std::vector<std::string> Compact(const std::vector<std::string>& lines) {
        return sonaro_test::Compact(lines);
    }

    int runResult_ = -1;
    std::string trace_;
};

// One front-end row wired by hand, opened for voice 0 with the fixture
// voices and (if named) resources.
class WiredTask : public sonaro_test::WiredRow {
  protected:
    void Open(const SycModule& row, const char* voices, const char* resources = nullptr) {
        if (resources != nullptr) {
            ASSERT_EQ(SycLoadResources(Data(resources).c_str()), 1);
        }
        ASSERT_EQ(VoiceLoad(Data(voices).c_str()), 1);
        OpenRow(row, {1});
    }
    static std::string Data(const std::string& name) { return sonaro_test::TestData(name); }
};
