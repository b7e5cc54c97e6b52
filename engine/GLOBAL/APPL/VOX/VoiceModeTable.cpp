// The built-in voice modes: for each of the 18 voices an 8, 11 and 16 kHz
// mode and (all but the Russian and Latin American Spanish voices) a 16 kHz
// variant. The engine start reads only the data-file column, which names
// the static-data image of the mode; the mode identifiers are the keys by
// which the clipboard reader names the voices it knows.
#include "APPL/VOX/Voice.h"

// clang-format off
const VoiceModeEntry VoiceModeTable[VOICE_MODE_COUNT] = {
    {"{174FBCF3-90F2-11d1-94C6-0000E8C80D7C}", "MARGAUX16", "margaux16.dat", "Orvane French (Margaux 16Khz)", "Margaux"},  // 0
    {"{1B9AC530-526D-11d4-9AFA-00105A40EA60}", "MARGAUX11", "margaux11.dat", "Orvane French (Margaux 11Khz)", "Margaux"},  // 1
    {"{1B9AC531-526D-11d4-9AFA-00105A40EA60}", "MARGAUX16CT", "margaux16.dct", "Orvane French (Margaux 16Khz)", "Margaux"},  // 2
    {"{34FE7310-F407-11d2-976F-00105A40EA60}", "MARGAUX08", "margaux08.dat", "Orvane French (Margaux 8Khz)", "Margaux"},  // 3
    {"{1B9AC534-526D-11d4-9AFA-00105A40EA60}", "BASTIEN16", "bastien16.dat", "Orvane French (Bastien 16Khz)", "Bastien"},  // 4
    {"{1B9AC533-526D-11d4-9AFA-00105A40EA60}", "BASTIEN11", "bastien11.dat", "Orvane French (Bastien 11Khz)", "Bastien"},  // 5
    {"{1B9AC535-526D-11d4-9AFA-00105A40EA60}", "BASTIEN16CT", "bastien16.dct", "Orvane French (Bastien 16Khz)", "Bastien"},  // 6
    {"{1B9AC532-526D-11d4-9AFA-00105A40EA60}", "BASTIEN08", "bastien08.dat", "Orvane French (Bastien 8Khz)", "Bastien"},  // 7
    {"{05832471-F3AF-11d0-8D42-000021362840}", "HARRIET08", "harriet08.dat", "Orvane English (Harriet 8Khz)", "Harriet"},  // 8
    {"{174FBCF8-90F2-11d1-94C6-0000E8C80D7C}", "HARRIET16", "harriet16.dat", "Orvane English (Harriet 16Khz)", "Harriet"},  // 9
    {"{1B9AC536-526D-11d4-9AFA-00105A40EA60}", "HARRIET11", "harriet11.dat", "Orvane English (Harriet 11Khz)", "Harriet"},  // 10
    {"{1B9AC537-526D-11d4-9AFA-00105A40EA60}", "HARRIET16CT", "harriet16.dct", "Orvane English (Harriet 16Khz)", "Harriet"},  // 11
    {"{1B9AC538-526D-11d4-9AFA-00105A40EA60}", "OLIVER08", "oliver08.dat", "Orvane English (Oliver 8Khz)", "Oliver"},  // 12
    {"{1B9AC539-526D-11d4-9AFA-00105A40EA60}", "OLIVER11", "oliver11.dat", "Orvane English (Oliver 11Khz)", "Oliver"},  // 13
    {"{1B9AC53A-526D-11d4-9AFA-00105A40EA60}", "OLIVER16", "oliver16.dat", "Orvane English (Oliver 16Khz)", "Oliver"},  // 14
    {"{1B9AC53B-526D-11d4-9AFA-00105A40EA60}", "OLIVER16CT", "oliver16.dct", "Orvane English (Oliver 16Khz)", "Oliver"},  // 15
    {"{174FBCF5-90F2-11d1-94C6-0000E8C80D7C}", "GRETA16", "greta16.dat", "Orvane German (Greta 16Khz)", "Greta"},  // 16
    {"{1B9AC550-526D-11d4-9AFA-00105A40EA60}", "GRETA11", "greta11.dat", "Orvane German (Greta 11Khz)", "Greta"},  // 17
    {"{1B9AC551-526D-11d4-9AFA-00105A40EA60}", "GRETA16CT", "greta16.dct", "Orvane German (Greta 16Khz)", "Greta"},  // 18
    {"{34FE7311-F407-11d2-976F-00105A40EA60}", "GRETA08", "greta08.dat", "Orvane German (Greta 8Khz)", "Greta"},  // 19
    {"{1B9AC552-526D-11d4-9AFA-00105A40EA60}", "LUKAS08", "lukas08.dat", "Orvane German (Lukas 8Khz)", "Lukas"},  // 20
    {"{1B9AC553-526D-11d4-9AFA-00105A40EA60}", "LUKAS11", "lukas11.dat", "Orvane German (Lukas 11Khz)", "Lukas"},  // 21
    {"{1B9AC554-526D-11d4-9AFA-00105A40EA60}", "LUKAS16", "lukas16.dat", "Orvane German (Lukas 16Khz)", "Lukas"},  // 22
    {"{1B9AC555-526D-11d4-9AFA-00105A40EA60}", "LUKAS16CT", "lukas16.dct", "Orvane German (Lukas 16Khz)", "Lukas"},  // 23
    {"{174FBCF7-90F2-11d1-94C6-0000E8C80D7C}", "LUCIA16", "lucia16.dat", "Orvane Spanish (Lucia 16Khz)", "Lucia"},  // 24
    {"{1B9AC54A-526D-11d4-9AFA-00105A40EA60}", "LUCIA11", "lucia11.dat", "Orvane Spanish (Lucia 11Khz)", "Lucia"},  // 25
    {"{1B9AC54B-526D-11d4-9AFA-00105A40EA60}", "LUCIA16CT", "lucia16.dct", "Orvane Spanish (Lucia 16Khz)", "Lucia"},  // 26
    {"{34FE7312-F407-11d2-976F-00105A40EA60}", "LUCIA08", "lucia08.dat", "Orvane Spanish (Lucia 8Khz)", "Lucia"},  // 27
    {"{1B9AC54C-526D-11d4-9AFA-00105A40EA60}", "MATEO08", "mateo08.dat", "Orvane Spanish (Mateo 8Khz)", "Mateo"},  // 28
    {"{1B9AC54D-526D-11d4-9AFA-00105A40EA60}", "MATEO11", "mateo11.dat", "Orvane Spanish (Mateo 11Khz)", "Mateo"},  // 29
    {"{1B9AC54E-526D-11d4-9AFA-00105A40EA60}", "MATEO16", "mateo16.dat", "Orvane Spanish (Mateo 16Khz)", "Mateo"},  // 30
    {"{1B9AC54F-526D-11d4-9AFA-00105A40EA60}", "MATEO16CT", "mateo16.dct", "Orvane Spanish (Mateo 16Khz)", "Mateo"},  // 31
    {"{1B9AC53C-526D-11d4-9AFA-00105A40EA60}", "DANIEL11", "daniel11.dat", "Orvane US English (Daniel 11Khz)", "Daniel"},  // 32
    {"{1B9AC53D-526D-11d4-9AFA-00105A40EA60}", "DANIEL16CT", "daniel16.dct", "Orvane US English (Daniel 16Khz)", "Daniel"},  // 33
    {"{812BCE70-A472-11d2-96EA-00105A40EA60}", "DANIEL16", "daniel16.dat", "Orvane US English (Daniel 16Khz)", "Daniel"},  // 34
    {"{E3AA9273-F6F4-11d2-9771-00105A40EA60}", "DANIEL08", "daniel08.dat", "Orvane US English (Daniel 8Khz)", "Daniel"},  // 35
    {"{1B9AC540-526D-11d4-9AFA-00105A40EA60}", "GRANT08", "grant08.dat", "Orvane US English (Grant 8Khz)", "Grant"},  // 36
    {"{1B9AC541-526D-11d4-9AFA-00105A40EA60}", "GRANT11", "grant11.dat", "Orvane US English (Grant 11Khz)", "Grant"},  // 37
    {"{1B9AC542-526D-11d4-9AFA-00105A40EA60}", "GRANT16", "grant16.dat", "Orvane US English (Grant 16Khz)", "Grant"},  // 38
    {"{1B9AC543-526D-11d4-9AFA-00105A40EA60}", "GRANT16CT", "grant16.dct", "Orvane US English (Grant 16Khz)", "Grant"},  // 39
    {"{1B9AC544-526D-11d4-9AFA-00105A40EA60}", "MEGAN08", "megan08.dat", "Orvane US English (Megan 8Khz)", "Megan"},  // 40
    {"{1B9AC545-526D-11d4-9AFA-00105A40EA60}", "MEGAN11", "megan11.dat", "Orvane US English (Megan 11Khz)", "Megan"},  // 41
    {"{1B9AC546-526D-11d4-9AFA-00105A40EA60}", "MEGAN16", "megan16.dat", "Orvane US English (Megan 16Khz)", "Megan"},  // 42
    {"{1B9AC547-526D-11d4-9AFA-00105A40EA60}", "MEGAN16CT", "megan16.dct", "Orvane US English (Megan 16Khz)", "Megan"},  // 43
    {"{1B9AC55A-526D-11d4-9AFA-00105A40EA60}", "LUIZA11", "luiza11.dat", "Orvane Brazilian (Luiza 11Khz)", "Luiza"},  // 44
    {"{E3AA9275-F6F4-11d2-9771-00105A40EA60}", "LUIZA16", "luiza16.dat", "Orvane Brazilian (Luiza 16Khz)", "Luiza"},  // 45
    {"{2A0EF83C-ED18-4564-BA6E-C1B04398093E}", "LUIZA16CT", "luiza16.dct", "Orvane Brazilian (Luiza 16Khz)", "Luiza"},  // 46
    {"{E3AA9276-F6F4-11d2-9771-00105A40EA60}", "LUIZA08", "luiza08.dat", "Orvane Brazilian (Luiza 8Khz)", "Luiza"},  // 47
    {"{1B9AC55B-526D-11d4-9AFA-00105A40EA60}", "TIAGO08", "tiago08.dat", "Orvane Brazilian (Tiago 8Khz)", "Tiago"},  // 48
    {"{1B9AC55C-526D-11d4-9AFA-00105A40EA60}", "TIAGO11", "tiago11.dat", "Orvane Brazilian (Tiago 11Khz)", "Tiago"},  // 49
    {"{1B9AC55D-526D-11d4-9AFA-00105A40EA60}", "TIAGO16", "tiago16.dat", "Orvane Brazilian (Tiago 16Khz)", "Tiago"},  // 50
    {"{55EC51DF-3B28-4e4c-A459-3ABDF61FB163}", "TIAGO16CT", "tiago16.dct", "Orvane Brazilian (Tiago 16Khz)", "Tiago"},  // 51
    {"{1B9AC560-526D-11d4-9AFA-00105A40EA60}", "PAVEL08", "pavel08.dat", "Orvane Russian (Pavel 8Khz)", "Pavel"},  // 52
    {"{1B9AC561-526D-11d4-9AFA-00105A40EA60}", "PAVEL11", "pavel11.dat", "Orvane Russian (Pavel 11Khz)", "Pavel"},  // 53
    {"{1B9AC562-526D-11d4-9AFA-00105A40EA60}", "PAVEL16", "pavel16.dat", "Orvane Russian (Pavel 16Khz)", "Pavel"},  // 54
    {"{70DA88F0-5277-11d4-9AFA-00105A40EA60}", "CHIARA08", "chiara08.dat", "Orvane Italian (Chiara 8Khz)", "Chiara"},  // 55
    {"{70DA88F1-5277-11d4-9AFA-00105A40EA60}", "CHIARA11", "chiara11.dat", "Orvane Italian (Chiara 11Khz)", "Chiara"},  // 56
    {"{70DA88F2-5277-11d4-9AFA-00105A40EA60}", "CHIARA16", "chiara16.dat", "Orvane Italian (Chiara 16Khz)", "Chiara"},  // 57
    {"{70DA88F3-5277-11d4-9AFA-00105A40EA60}", "CHIARA16CT", "chiara16.dct", "Orvane Italian (Chiara 16Khz)", "Chiara"},  // 58
    {"{70DA88F4-5277-11d4-9AFA-00105A40EA60}", "MARCO08", "marco08.dat", "Orvane Italian (Marco 8Khz)", "Marco"},  // 59
    {"{70DA88F5-5277-11d4-9AFA-00105A40EA60}", "MARCO11", "marco11.dat", "Orvane Italian (Marco 11Khz)", "Marco"},  // 60
    {"{70DA88F6-5277-11d4-9AFA-00105A40EA60}", "MARCO16", "marco16.dat", "Orvane Italian (Marco 16Khz)", "Marco"},  // 61
    {"{70DA88F7-5277-11d4-9AFA-00105A40EA60}", "MARCO16CT", "marco16.dct", "Orvane Italian (Marco 16Khz)", "Marco"},  // 62
    {"{3E479719-602F-4e2b-8B93-9340423C31A7}", "ZOFIA08", "zofia08.dat", "Orvane Polish (Zofia 8Khz)", "Zofia"},  // 63
    {"{0EFD8654-5F94-45e4-A314-FBEAA0EA4A80}", "ZOFIA11", "zofia11.dat", "Orvane Polish (Zofia 11Khz)", "Zofia"},  // 64
    {"{CE99D86F-FC83-4711-AF2A-54C581527542}", "ZOFIA16", "zofia16.dat", "Orvane Polish (Zofia 16Khz)", "Zofia"},  // 65
    {"{8C824CC3-1AE5-4037-858C-63CF91C80591}", "ZOFIA16CT", "zofia16.dct", "Orvane Polish (Zofia 16Khz)", "Zofia"},  // 66
    {"{C82DD157-5308-478c-AF60-770209A3C3AB}", "CAMILA16", "camila16.dat", "Orvane Latin American Spanish (Camila 16Khz)", "Camila"},  // 67
    {"{76F69BAE-C8A0-4081-BBC5-EF8251569B94}", "CAMILA11", "camila11.dat", "Orvane Latin American Spanish (Camila 11Khz)", "Camila"},  // 68
    {"{3C3CEBB7-432C-4e60-BFE3-F3D87F3CAB1C}", "CAMILA08", "camila08.dat", "Orvane Latin American Spanish (Camila 8Khz)", "Camila"},  // 69
};
// clang-format on

const VoiceModeEntry* VoiceModeGet(int number) {
    // The number is a row position in the table, from 0 up to but not including VOICE_MODE_COUNT;
    // any other value, -1 included, gives a null pointer instead of an address outside the array.
    // It cannot be worked out from voice and rate: Pavel and Camila have three rows where the
    // other voices have four, and the rates come in a different order from voice to voice. Row 0
    // is MARGAUX16 but row 8 is HARRIET08, and Chiara starts at 55, not at a multiple of four.
    // Callers have to test the result before they read a column.
    if (number < 0 || number >= VOICE_MODE_COUNT) return nullptr;
    // The caller gets the address of the row itself, not a copy. The table is constant and lives
    // as long as the program, so the pointer is never freed and the same number gives the same
    // address each time. Numbers follow the order of the initialiser: 54 gives PAVEL16 and 55
    // gives CHIARA08, so a row inserted or moved above them changes what every later number means.
    // A row beyond those written out, should the count be larger, would be zero-filled, while more
    // rows than the count do not compile.
    return &VoiceModeTable[number];
}
