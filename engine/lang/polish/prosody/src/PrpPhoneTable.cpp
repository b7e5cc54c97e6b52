// The phone table of the Polish prosody model as the program holds it: a
// tab-separated text (phone byte, voiced, nasal, plosive, spare, base
// duration), read at task init; and the output codes by row.
#include "polish/PrpModel.h"

namespace pol {

// Holds the phone data as constants: the text that prp_read_phone_table parses into rows, and the
// two-character codes that prp_phone_payload sends. The two are tied only by position, so a row
// added, removed or moved in one needs the same change in the other. The parser reads fixed byte
// offsets, so each row needs one phone byte, one-digit flags and a three-digit duration; the part
// after it is not read.
const char kPrpPhoneTableText[] =
    "ph\tvc\tns\tpl\tx\tdur\t/* <- fields\t */\t\n"
    "i\t1\t0\t0\t0\t070\t/* i  0x69 */\n"
    "I\t1\t0\t0\t0\t070\t/* I  0x49 */\n"
    "e\t1\t0\t0\t0\t070\t/* e  0x65 */\n"
    "a\t1\t0\t0\t0\t065\t/* a  0x61 */\n"
    "o\t1\t0\t0\t0\t065\t/* o  0x6f */\n"
    "u\t1\t0\t0\t0\t070\t/* u  0x75 */\n"
    "p\t0\t0\t1\t0\t055\t/* p  0x70 */\n"
    "b\t1\t0\t1\t0\t065\t/* b  0x62 */\n"
    "t\t0\t0\t1\t0\t055\t/* t  0x74 */\n"
    "d\t1\t0\t1\t0\t045\t/* d  0x64 */\n"
    "k\t0\t0\t1\t0\t080\t/* k  0x6b */\n"
    "\x9D\t0\t0\t1\t0\t080\t/* k' 0x9d */\n"
    "g\t1\t0\t1\t0\t067\t/* g  0x67 */\n"
    "\xAA\t1\t0\t1\t0\t050\t/* g' 0xaa */\n"
    "f\t0\t0\t0\t0\t070\t/* f  0x66 */\n"
    "v\t1\t0\t0\t0\t056\t/* v  0x76 */\n"
    "s\t0\t0\t0\t0\t085\t/* s  0x73 */\n"
    "z\t1\t0\t0\t0\t071\t/* z  0x7a */\n"
    "S\t0\t0\t0\t0\t080\t/* S  0x53 */\n"
    "Z\t1\t0\t0\t0\t064\t/* Z  0x5a */\n"
    "\x9E\t0\t0\t0\t0\t080\t/* s' 0x9e */\n"
    "\xA6\t1\t0\t0\t0\t080\t/* z' 0xa6 */\n"
    "x\t0\t0\t0\t0\t059\t/* x  0x78 */\n"
    "c\t0\t0\t1\t0\t070\t/* ts 0x63 */\n"
    "\x87\t1\t0\t1\t0\t080\t/* dz 0x87 */\n"
    "\x80\t0\t0\t1\t0\t060\t/* tS 0x80 */\n"
    "\xA9\t1\t0\t1\t0\t080\t/* dZ 0xa9 */\n"
    "\x8D\t0\t0\t1\t0\t080\t/* Ts 0x8d */\n"
    "\xA8\t1\t0\t1\t0\t080\t/* Dz 0xa8 */\n"
    "m\t1\t1\t0\t0\t075\t/* m  0x6d */\n"
    "n\t1\t1\t0\t0\t073\t/* n  0x6e */\n"
    "\xA4\t1\t1\t0\t0\t060\t/* n' 0xa4 */\n"
    "N\t1\t1\t0\t0\t040\t/* N  0x4e */\n"
    "l\t1\t0\t0\t0\t056\t/* l  0x6c */\n"
    "r\t1\t0\t0\t0\t045\t/* rr 0x72 */\n"
    "w\t1\t0\t0\t0\t049\t/* w  0x77 */\n"
    "j\t1\t0\t0\t0\t060\t/* j  0x6a */\n"
    "#\t1\t0\t0\t0\t100\t/* #  0x23 */\n";

// Indexed by the row number from prp_phone_row, so row 34, the phone 'r', gives "rr". Codes of one
// character are padded with a space because the payload copies exactly two bytes.
const char* const kPrpOutputCodes[kPrpPhoneRows] = {
    "i ", "I ", "e ", "a ", "o ", "u ", "p ", "b ", "t ", "d ", "k ", "k'", "g ",
    "g'", "f ", "v ", "s ", "z ", "S ", "Z ", "s'", "z'", "x ", "ts", "dz", "tS",
    "dZ", "Ts", "Dz", "m ", "n ", "n'", "N ", "l ", "rr", "w ", "j ", "# "};

} // namespace pol
