// The purge report and the client's next text. A purge clears the tasks
// from the audio output back to text input; the client gives its next text
// as soon as the report comes, so the report must come when text input is
// cleared, not when the audio output is, or that text would be cleared too.
#include <gtest/gtest.h>

#include "AudioOut.h"
#include "ClientLink.h"
#include "EngineShell.h"
#include "EngineStart.h"

namespace {

int gReports = 0;

// The fastest client: its next text on the report.
void GiveTextOnReport(int64_t, uint32_t message, int64_t, int64_t) {
    if (message != LINK_MSG_PURGED) return;
    ++gReports;
    SpeakText(0, "Conta.", 6);
}

bool TextWaitsToBeRead() {
    const int locked = LockShared();
    const ClientLink& l = ClientLinkState();
    const bool waits = l.readPos >= 0 && l.text != nullptr && l.text[0] != '\0';
    UnlockShared(locked);
    return waits;
}

TEST(PurgeReport, ATextGivenOnTheReportIsReadAfterThePurge) {
    ClientLinkSetPoster(GiveTextOnReport);
    ClientLinkSetWindow(0x5702);
    int locked = LockShared();
    ClientLinkState().purge = true;
    UnlockShared(locked);

    AudioOutHost host;
    BindAudioOutToClientLink(host);
    host.dropText(host.ctx); // the audio output's reset, cleared first
    EXPECT_EQ(gReports, 0);
    DropText(); // text input's clear, the last of the purge
    EXPECT_EQ(gReports, 1);
    EXPECT_TRUE(TextWaitsToBeRead());

    // A reset outside a purge still forgets the text, and reports nothing.
    host.dropText(host.ctx);
    EXPECT_FALSE(TextWaitsToBeRead());
    EXPECT_EQ(gReports, 1);
    ClientLinkSetPoster(nullptr);
    ClientLinkSetWindow(0);
}

} // namespace
