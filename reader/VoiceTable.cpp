// The reader's voice tables. See VoiceTable.h.
#include "VoiceTable.h"

namespace clipora {

using platform::sapi::guid;

namespace {

// A row's position is its identity: the row numbers in kVoiceIds and kMenu index this array, so
// inserting or moving a row means renumbering both. Voice 13, for instance, has row 11 and so
// takes the first of the two modes in group 5.
constexpr std::array<VoiceEntry, kVoiceRows> kStaticEntries = {{
    {2, guid("{1B9AC531-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {2, guid("{1B9AC535-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {1, guid("{1B9AC537-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {1, guid("{1B9AC53B-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {3, guid("{1B9AC54B-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {3, guid("{1B9AC54F-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {1, guid("{1B9AC53D-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {1, guid("{1B9AC547-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {1, guid("{1B9AC543-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {4, guid("{1B9AC551-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {4, guid("{1B9AC555-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {5, guid("{2A0EF83C-ED18-4564-BA6E-C1B04398093E}"), 0, {}},
    {5, guid("{55EC51DF-3B28-4E4C-A459-3ABDF61FB163}"), 0, {}},
    {8, guid("{1B9AC562-526D-11D4-9AFA-00105A40EA60}"), 0, {}},
    {6, guid("{70DA88F3-5277-11D4-9AFA-00105A40EA60}"), 0, {}},
    {6, guid("{70DA88F7-5277-11D4-9AFA-00105A40EA60}"), 0, {}},
    {7, guid("{8C824CC3-1AE5-4037-858C-63CF91C80591}"), 0, {}},
    {3, guid("{C82DD157-5308-478C-AF60-770209A3C3AB}"), 0, {}},
}};

// The working copy that callers change through voiceEntries(); kStaticEntries stays untouched as
// the source for a reset.
std::array<VoiceEntry, kVoiceRows> gEntries = kStaticEntries;

// Speaker names as the engine library reports them for each row's mode.
constexpr VoiceId kVoiceIds[] = {
    {1, "Margaux", 256, 0}, {2, "Bastien", 256, 1},  {3, "Harriet", 261, 2},
    {4, "Oliver", 261, 3},  {5, "Daniel", 264, 6},   {6, "Megan", 264, 7},
    {7, "Greta", 258, 9},   {8, "Lukas", 258, 10},   {9, "Lucia", 263, 4},
    {10, "Mateo", 263, 5},  {11, "Chiara", 257, 14}, {12, "Marco", 257, 15},
    {13, "Luiza", 255, 11}, {14, "Tiago", 255, 12},  {15, "Zofia", 259, 16},
    {17, "Pavel", 262, 13}, {19, "Camila", 260, 17}, {21, "Ines", 0, -1},
};

// Walks the table at compile time, so adding a voice 22 stops the build until kMaxVoiceId is
// raised to match.
static_assert(
    [] {
        int top = 0;
        for (const VoiceId& v : kVoiceIds)
            top = v.id > top ? v.id : top;
        return top;
    }() == kMaxVoiceId,
    "kMaxVoiceId is the highest voice id");

// Each voice and row pair must agree with kVoiceIds, which the build does not check: voice 19 has
// row 17 in both. Voice 21, with row -1, has no item here.
constexpr std::array<VoiceMenuItem, kVoiceMenuItems> kMenu = {{
    {"French Margaux", 32815, 1, 0},
    {"French Bastien", 32832, 2, 1},
    {"American Daniel", 32817, 5, 6},
    {"American Megan", 32818, 6, 7},
    {"English Harriet", 32819, 3, 2},
    {"English Oliver", 32820, 4, 3},
    {"German Greta", 32821, 7, 9},
    {"German Lukas", 32822, 8, 10},
    {"Spanish Lucia", 32823, 9, 4},
    {"Spanish Mateo", 32824, 10, 5},
    {"Brazilian Luiza", 32825, 13, 11},
    {"Brazilian Tiago", 32831, 14, 12},
    {"Italian Chiara", 32826, 11, 14},
    {"Italian Marco", 32827, 12, 15},
    {"Russian Pavel", 32828, 17, 13},
    {"Polish Zofia", 32829, 15, 16},
    {"Latin American Spanish", 32830, 19, 17},
}};

} // namespace

std::array<VoiceEntry, kVoiceRows>& voiceEntries() {
    return gEntries;
}

// Assigns in place, so references from voiceEntries() stay valid but see the installed flags and
// mode information cleared.
void resetVoiceEntries() {
    gEntries = kStaticEntries;
}

// Returns a copy whose speaker views a string literal, so it may be kept. Voice 21 is found with
// row -1: test the row before indexing voiceEntries().
std::optional<VoiceId> findVoiceId(int id) {
    for (const VoiceId& v : kVoiceIds)
        if (v.id == id) return v;
    return std::nullopt;
}

const std::array<VoiceMenuItem, kVoiceMenuItems>& voiceMenuItems() {
    return kMenu;
}

} // namespace clipora
