// The file2sp row wired by hand between two item rings, with a data set of
// the test's own: the writer's files in a scratch folder named by the
// resource Syc.File2sp.RdmDir, the voices Julie (French, index 0) and Ana
// (Brazilian, index 1). Voice flags {1, 2}: Julie starts, Ana may follow.
#pragma once

#include <string>
#include <vector>

#include "APPL/RSRC/Resources.h"
#include "APPL/VOX/Voice.h"
#include "f2s_data.h"
#include "file2sp/F2sContext.h"
#include "file2sp/File2sp.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"

namespace f2s_test {

// Sets, letters and phones that most tests share: every letter a..z is
// read as itself by the letter rules and sent as its own code. The final
// mark's word «..» says nothing (an empty lexicon form); without it the
// letter rules would read it «aa» and send it as a group of its own.
inline std::string BaseData() {
    std::string d =
        "set 0 a e i o u y {eu} {ee} {oe} {oo} {aa} {e?} {e+} {un} {in} {on} {an}\n"
        "set 1 b c d f g k l m n p r s t v z {ch} {zh} j w\n"
        "set 15 . , ; : ? ! ( ) [ ] \\x22\n"
        "set 16 A..Z\n"
        "set 17 \\x20 \\x0A\n"
        "set 21 b c d f g k l m n p r s t v z {ch} {zh}\n"
        "rule8 M\n"
        "rule12 mais\n"
        "word .. - 100\n" +
        TextSets();
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        d += std::string("rule ") + ch + " - " + ch + " 1 16\n";
        d += std::string("phone ") + ch + " " + std::to_string(static_cast<int>(ch)) + "\n";
    }
    return d;
}

class F2sTask : public sonaro_test::WiredRow {
  protected:
    void SetUp() override {
        WiredRow::SetUp();
        std::string error;
        ASSERT_TRUE(frdata::WriteFrenchData(BaseData() + extra_, dir_.path(), 'a', &error)) << error;
        dir_.write("rsrc.dsc", "Syc.File2sp.RdmDir : " + dir_.path() + "\n");
        ASSERT_EQ(SycLoadResources(dir_.file("rsrc.dsc").c_str()), 1);
        ASSERT_EQ(VoiceLoad(sonaro_test::TestData("voix.dsc").c_str()), 1);
    }
    void TearDown() override {
        WiredRow::TearDown();
        f2s::ResetTables();
    }
    void Open(std::vector<uint8_t> flags = {1, 2}, std::vector<std::string> args = {}) {
        OpenRow(f2s::File2spRow(), std::move(flags), std::move(args));
    }
    f2s::F2sContext* Ctx() { return f2s::ContextOf(&task_); }
    void Text(const std::string& t) { Put(SYC_TXT, t); }

    std::string extra_; // data added to BaseData() before SetUp
    DataDir dir_;
};

} // namespace f2s_test
