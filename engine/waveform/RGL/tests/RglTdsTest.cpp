// The regulator feeding the synthesis task, in both ways of sharing the
// signal: part 0 kept on the tds side (/C 1, references of type 2), and by
// default held by rgl in zone 0 (references of type 0, an offset there).
// rgl's references and frames are read by tds, which makes samples for the
// targets' durations.
#include "RglChannel.h"

#include "tds/Tds.h"

namespace {

struct SharingCase {
    const char* name;
    std::vector<std::string> options; // of both tasks
    int refType;                      // of rgl's references
};

class RglTds : public RglChannel, public ::testing::WithParamInterface<SharingCase> {
  protected:
    void TearDown() override {
        if (tdsOpen_) TdsClose(&tds_);
        SycCloseInput(&tdsDown_);
        SycCloseInput(&tds_);
        RglChannel::TearDown();
    }
    SykTask tds_, tdsDown_;
    SycModule tdsRow_;
    bool tdsOpen_ = false;
};

TEST_P(RglTds, FramesBecomeSamplesOfTheTargetDurations) {
    const SharingCase& k = GetParam();
    Open(k.options);
    // tds reads what rgl wrote into down_'s ring: move it on by hand.
    for (SykTask* t : {&tds_, &tdsDown_}) {
        t->inMethod = SYC_ITF_BUFT;
        ASSERT_EQ(SycOpenInput(t, ""), 1);
    }
    tds_.outMethod = SYC_ITF_BUFT;
    SykWireRing(&tds_, &tdsDown_);
    tdsRow_ = TdsRow();
    tds_.module = &tdsRow_;
    tds_.taskName = "tds";
    std::vector<std::string> args = {"tds"};
    args.insert(args.end(), k.options.begin(), k.options.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    uint8_t flags[SYK_VOICE_FLAGS] = {1};
    ASSERT_EQ(TdsInit(&tds_, flags, static_cast<int>(argv.size()), argv.data(), nullptr), 1)
        << Trace();
    tdsOpen_ = true;

    Put(SYC_PHO, PhoneItem("a", 100, {{25, 0}, {25, 0}}));
    Put(SYC_UAC_ID, UnitItem(3, 1));
    Put(SYC_PHO, PhoneItem("b", 100, {{60, 0}}));
    Put(SYC_PHO, PhoneItem("c", 100, {{50, 0}}));
    PutInline(SYC_FLUSH, 0);
    Exec();
    SykTask feeder;
    feeder.outMethod = SYC_ITF_BUFT;
    SykWireRing(&feeder, &tds_);
    int frames = 0, refs = 0;
    for (const OutItem& o : Take()) {
        SycItem it;
        it.kind = static_cast<int16_t>(o.kind);
        it.value = o.value;
        it.length = static_cast<int16_t>(o.data.size());
        it.data = it.length ? const_cast<uint8_t*>(o.data.data()) : nullptr;
        frames += o.kind == SYC_UAC_FAC;
        if (o.kind == SYC_UAC_REF) {
            ++refs;
            EXPECT_EQ(o.i16(0), k.refType);
        }
        ASSERT_GT(SycPut(&feeder, &it), 0);
    }
    EXPECT_EQ(frames, 2);
    EXPECT_GT(refs, 0);
    tds_.maxGo = tds_.maxNext = -1;
    tds_.goCount = 0;
    TdsExec(&tds_);
    int samples = 0;
    bool flushed = false;
    for (;;) {
        SycItem it = SycGet(&tdsDown_);
        if (it.kind == SYC_NULL) break;
        if (it.kind == SYC_SIG) samples += (it.length < 0 ? -it.length : it.length) / 2;
        flushed |= it.kind == SYC_FLUSH;
        SycRelease(&tdsDown_, &it);
    }
    EXPECT_TRUE(flushed) << Trace();
    // Each phone's whole target is spread over the parts that realise it:
    // a (25 + 25 ms) over the first piece's first part alone (no piece
    // before it), b (60 ms) over the first piece's last part and the
    // second's first, c (50 ms) over the second piece's last part (the
    // flush brings no piece after it): 800 + 960 + 800 samples at 16 kHz.
    EXPECT_EQ(samples, 800 + 960 + 800) << Trace();
    EXPECT_EQ(Trace().find("incorrecte"), std::string::npos) << Trace();
}

INSTANTIATE_TEST_SUITE_P(Sharing, RglTds,
                         ::testing::Values(SharingCase{"partOnTheTdsSide", {"/C", "1"}, 2},
                                           SharingCase{"zoneOffset", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
