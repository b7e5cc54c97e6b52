// Office sentences through the French channel as the voices run it
// (predoc ini abrev except fppf file2sp, by the sonaro-run driver) with the
// French data and abbreviation file the build made: each sentence's phone
// codes, prosodic group by prosodic group, are the ones a French listener
// expects: amounts grouped by blanks or dots, decimals, dates, times,
// liaisons, Â«Est-ce queÂ», Â«Il y aÂ», Â«M. DupontÂ», questions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sonaro_test/SonaroRun.h"
#include "sonaro_test/TestData.h"

namespace {

// Runs tables of French sentences through the speech driver and compares the phone codes that come
// back with the expected ones, a row being one sentence and its codes. Speak turns a whole table
// into one driver input, with a flush after each sentence, and hands the output lines to
// PhonesBySentence, which builds one string per flush. ExpectRows then pairs results and rows by
// index alone, so sentences, flushes and results have to keep the same number and order. The three
// tests differ only in their table, the driver options and the label printed.
struct Row {
    // The bytes go to the driver as they stand, so accents are written as hex escapes: \xE9 is é
    // and \x80 is the euro sign. A hex escape swallows every hex digit after it, so a literal must
    // be split when the next letter is a to f: "l'\xE9" "cole" needs the break before the c, while
    // "ch\xE8que" does not, q being no hex digit.
    const char* text;   // Windows-1252
    // Compared character for character, so the blanks around # count. A quote closes the two
    // letters before it: CH"AI"K is the three codes CH", AI" and K. The slash comes from the
    // driver's own output and is kept as it is, while " # " is put in by PhonesBySentence between
    // two prosody lines. Moving a word from one group to the next therefore fails a row even when
    // its phones are unchanged.
    const char* phones; // the prosody's phone codes (a two-letter one ends in a quote),
                        // "/" between the words of a group, " # " between groups
};

// clang-format off
const Row kRows[] = {
    {"Le montant est de 1 250,75 \x80.",
     "LEU\" # MON\"TAN\" # AI\" # DEU\" # MIL # DEU\"SAN\"SIN\"KAN\"T # EU\"RAU\" # EI\" # SWASAN\"TKIN\"Z # SAI\"NT"},
    {"Le montant est de 1.250,75 \x80.",
     "LEU\" # MON\"TAN\" # AI\" # DEU\" # MIL # DEU\"SAN\"SIN\"KAN\"T # EU\"RAU\" # EI\" # SWASAN\"TKIN\"Z # SAI\"NT"},
    {"Le ch\xE8que de 2 500 \x80 est arriv\xE9.",
     "LEU\" # CH\"AI\"K # DEU\" # DEU\"MIL # SIN\"SAN\" # ZEU\"RAU\" # AI\" # TARIVEI\""},
    {"Le ch\xE8que de 2.500 \x80 est arriv\xE9.",
     "LEU\" # CH\"AI\"K # DEU\" # DEU\"MIL # SIN\"SAN\" # ZEU\"RAU\" # AI\" # TARIVEI\""},
    {"Le taux est de 2,5 %.",
     "LEU\" # TAU\" # AI\" # DEU\" # DEU\" # VIRGUL # SIN\"K # POU\"RSAN\""},
    {"La facture s'\xE9l\xE8ve \xE0 12 345 euros.",
     "LA # FAKTUR # SEI\"LAI\"V # A # DOU\"ZMIL # TRWASAN\"KARAN\"TSIN\"K # EU\"RAU\""},
    {"Il reste 3,75 euros sur le compte.",
     "IL # RAI\"ST # TRWA # VIRGUL # SWASAN\"TKIN\"Z # EU\"RAU\" # SUR/LEU\" # KON\"T"},
    {"Le virement de 10 000 \x80 est parti.",
     "LEU\" # VIRMAN\" # DEU\" # DIMIL # EU\"RAU\" # AI\" # PARTI"},
    {"Le solde est de 250 euros.",
     "LEU\" # SOLD # AI\" # DEU\" # DEU\"SAN\"SIN\"KAN\"T # EU\"RAU\""},
    {"Le total est de 99,99 \x80.",
     "LEU\" # TAU\"TAL # AI\" # DEU\" # KATREU\"VIN\"DIZNOE\"F # EU\"RAU\" # EI\" # KATREU\"VIN\"DIZNOE\"F # SAI\"NT"},
    {"Nous avons pay\xE9 1 000 euros.",
     "NOU\" # ZAVON\" # PAI\"YEI\" # MIL # EU\"RAU\""},
    {"Le capital atteint 1 500 000 euros.",
     "LEU\" # KAPITAL # ATIN\" # UN\"MILYON\" # SIN\"SAN\"MIL # EU\"RAU\""},
    {"Le prix passe de 4,20 \x80 \xE0 5,10 \x80.",
     "LEU\" # PRI/PAS # DEU\" # KATR # EU\"RAU\" # EI\" # VIN\" # SAI\"NT # A # SIN\"K # EU\"RAU\" # EI\" # DI # SAI\"NT"},
    {"Est-ce que le ch\xE8que est sign\xE9 ?",
     "AI\"S # KEU\" # LEU\" # CH\"AI\"K # AI\" # SINYEI\""},
    {"Qu'est-ce que vous voulez ?",
     "KAI\"S # KEU\" # VOU\" # VOU\"LEI\""},
    {"Est-ce que vous avez re\xE7u la facture ?",
     "AI\"S # KEU\" # VOU\" # ZAVEI\" # REU\"SU # LA # FAKTUR"},
    {"Il y a trois ch\xE8ques sur le bureau.",
     "IL/I # A # TRWA # CH\"AI\"K # SUR/LEU\" # BURAU\""},
    {"Il y a un probl\xE8me avec le compte.",
     "IL/I # A # UN\" # PROBLAI\"M # AVAI\"K/LEU\" # KON\"T"},
    {"M. Dupont arrive demain.",
     "MEU\"SYEU\" # DUPON\" # ARIV # DEU\"MIN\""},
    {"Mme Martin a sign\xE9 le contrat.",
     "MADAM # MARTIN\" # A # SINYEI\" # LEU\" # KON\"TRA"},
    {"La r\xE9union aura lieu le 1er avril.",
     "LA # REI\"UNYON\" # AU\"RA # LYEU\" # LEU\" # PREU\"MYEI\" # RAVRIL"},
    {"Le paiement est pr\xE9vu le 15 mars 2024.",
     "LEU\" # PAI\"MAN\" # AI\" # PREI\"VU # LEU\" # KIN\"Z # MARS # DEU\"MIL # VIN\"TKATR"},
    {"Le rendez-vous est \xE0 14 h 30.",
     "LEU\" # RAN\"DEI\"VOU\" # AI\" # TA # KATORZ # OE\"R/TRAN\"T"},
    {"La banque ferme \xE0 17h00.",
     "LA # BAN\"K/FAI\"RM # A # DISSAI\"T # OE\"R"},
    {"Les enfants sont \xE0 l'\xE9" "cole.",
     "LEI\" # ZAN\"FAN\" # SON\" # TA # LEI\"KOL"},
    {"Vous avez trois cents euros.",
     "VOU\" # ZAVEI\" # TRWA # SAN\" # ZEU\"RAU\""},
    {"Il a neuf ans.",
     "IL # A # NOE\"V # AN\""},
    {"C'est un grand ami.",
     "SAI\" # TUN\" # GRAN\" # TAMI"},
    {"Vous en avez besoin.",
     "VOU\"/ZAN\" # NAVEI\" # BEU\"ZWIN\""},
    {"Puis-je vous aider ?",
     "PUI\"/JVOU\" # ZAI\"DEI\""},
    {"Le bureau de Paris-Est est ferm\xE9.",
     "LEU\" # BURAU\" # DEU\" # PARI/AI\"ST # AI\" # FAI\"RMEI\""},
    {"Nous avons des stylos, des cahiers, etc.",
     "NOU\" # ZAVON\" # DEI\" # STILAU\" # DEI\" # KAYEI\" # AI\"TSAI\"TAI\"RA"},
    {"La vitesse est limit\xE9" "e \xE0 50 km/h.",
     "LA # VITAI\"S # AI\" # LIMITEI\" # A # SIN\"KAN\"T # KILAU\"MAI\"TR # PAR # OE\"R"},
    {"Il a achet\xE9 six livres.",
     "IL # A # ACH\"TEI\" # SI # LIVR"},
    {"Elle a command\xE9 dix livres.",
     "AI\"L # A # KOMAN\"DEI\" # DI # LIVR"},
    {"Tu as raison.",
     "TU # A # RAI\"ZON\""},
    {"Le ch\xE8que est sign\xE9.",
     "LEU\" # CH\"AI\"K # AI\" # SINYEI\""},
    {"Pourquoi le virement est-il bloqu\xE9 ?",
     "POU\"RKWA # LEU\" # VIRMAN\"/AI\"TIL # BLAU\"KEI\""},
    {"Combien co\xFBte ce contrat ?",
     "KON\"BYIN\" # KOU\"T # SEU\" # KON\"TRA"},
    {"Les employ\xE9s arrivent \xE0 huit heures.",
     "LEI\" # ZAN\"PLWAYEI\" # ARIV # A # UI\"T # OE\"R"},
    {"Nous attendons vos instructions.",
     "NOU\" # ZATAN\"DON\" # VAU\" # ZIN\"STRUKSYON\""},
    {"Le directeur a-t-il r\xE9pondu ?",
     "LEU\" # DIRAI\"KTOE\"R # ATIL # REI\"PON\"DU"},
    {"Mon adresse a chang\xE9.",
     "MON\" # NADRAI\"S # A # CH\"AN\"JEI\""},
    {"Que dit-il ?",
     "KEU\"/DITIL"},
    {"O\xF9 est le dossier ?",
     "OU\" # AI\" # LEU\" # DOSYEI\""},
    {"Quand arrive le courrier ?",
     "KAN\" # TARIV # LEU\" # KOU\"RYEI\""},
    {"Le compte courant est \xE0 d\xE9" "couvert.",
     "LEU\" # KON\"T # KOU\"RAN\" # AI\" # TA # DEI\"KOU\"VAI\"R"},
    {"Veuillez trouver ci-joint la facture.",
     "VOE\"YEI\" # TROU\"VEI\" # SI # JWIN\" # LA # FAKTUR"},
    {"Les int\xE9r\xEAts sont calcul\xE9s chaque mois.",
     "LEI\" # ZIN\"TEI\"RAI\" # SON\" # KALKULEI\" # CH\"AK # MWA"},
    {"Nous vous remercions de votre confiance.",
     "NOU\"/VOU\" # REU\"MAI\"RSYON\" # DEU\"/VAU\"TR # KON\"FYAN\"S"},
    {"Le relev\xE9 de compte est disponible.",
     "LEU\" # REU\"LVEI\" # DEU\" # KON\"T # AI\" # DISPAU\"NIBL"},
    {"Votre carte bancaire expire en juin.",
     "VAU\"TR # KART # BAN\"KAI\"R # AI\"KSPIR # AN\" # JWIN\""},
    {"Le rendez-vous est fix\xE9 au 3 mai.",
     "LEU\" # RAN\"DEI\"VOU\" # AI\" # FIKSEI\" # AU\" # TRWA # MAI\""},
    {"Je vous prie d'agr\xE9" "er mes salutations distingu\xE9" "es.",
     "JEU\"/VOU\" # PRI # DAGREI\"EI\" # MEI\" # SALUTASYON\" # DISTIN\"GEI\""},
    {"Le client a deux enfants.",
     "LEU\" # KLIAN\" # A # DEU\" # ZAN\"FAN\""},
    {"La r\xE9union commence \xE0 9 h 15.",
     "LA # REI\"UNYON\" # KOMAN\"S # A # NOE\"V # OE\"R/KIN\"Z"},
    {"Le contrat est sign\xE9 depuis le 2 janvier 2023.",
     "LEU\" # KON\"TRA # AI\" # SINYEI\" # DEU\"PUI\"/LEU\" # DEU\" # JAN\"VYEI\" # DEU\"MIL # VIN\"TTRWA"},
    {"Le taux d'int\xE9r\xEAt passe \xE0 3,5 %.",
     "LEU\" # TAU\" # DIN\"TEI\"RAI\" # PAS # A # TRWA # VIRGUL # SIN\"K # POU\"RSAN\""},
    {"Il faut envoyer le dossier aujourd'hui.",
     "IL # FAU\" # AN\"VWAYEI\" # LEU\" # DOSYEI\" # AU\"JOU\"RDUI\""},
    {"Pouvez-vous confirmer le montant ?",
     "POU\"VEI\"/VOU\" # KON\"FIRMEI\" # LEU\" # MON\"TAN\""},
    {"Nous avons re\xE7u votre lettre du 12 f\xE9vrier.",
     "NOU\" # ZAVON\" # REU\"SU # VAU\"TR # LAI\"TR # DU # DOU\"Z # FEI\"VRIEI\""},
    {"Le ch\xE8que num\xE9ro 45 est annul\xE9.",
     "LEU\" # CH\"AI\"K # NUMEI\"RAU\" # KARAN\"TSIN\"K # AI\" # TANULEI\""},
    {"Le pr\xE9l\xE8vement de 35,50 \x80 est refus\xE9.",
     "LEU\" # PREI\"LAI\"VMAN\" # DEU\" # TRAN\"TSIN\"K # EU\"RAU\" # EI\" # SIN\"KAN\"T # SAI\"NT # AI\" # REU\"FUZEI\""},
    {"La banque est ferm\xE9" "e le samedi.",
     "LA # BAN\"K # AI\" # FAI\"RMEI\" # LEU\" # SAMDI"},
    {"Le premier versement est de 800 euros.",
     "LEU\" # PREU\"MYEI\" # VAI\"RSEU\"MAN\" # AI\" # DEU\" # UI\"SAN\" # ZEU\"RAU\""},
    {"Ils ont un petit appartement.",
     "IL # ZON\" # TUN\" # PEU\"TI # TAPARTEU\"MAN\""},
    {"Ils sont arriv\xE9s hier.",
     "IL # SON\" # TARIVEI\" # YAI\"R"},
    {"Vous \xEAtes en retard.",
     "VOU\" # ZAI\"T/AN\" # REU\"TAR"},
    {"Les anciens employ\xE9s sont partis.",
     "LEI\" # ZAN\"SYIN\" # ZAN\"PLWAYEI\" # SON\" # PARTI"},
    {"Elle est \xE0 la banque.",
     "AI\"L # AI\" # TA/LA # BAN\"K"},
    {"Le virement du 15/03/2024 est confirm\xE9.",
     "LEU\" # VIRMAN\" # DU # KIN\"Z # MARS # DEU\"MIL # VIN\"TKATR # AI\" # KON\"FIRMEI\""},
    {"Le magasin ouvre \xE0 8h30.",
     "LEU\" # MAGAZIN\" # OU\"VR # A # UI\"T # OE\"R # EI\" # DEU\"MI"},
    {"Le montant s'\xE9l\xE8ve \xE0 1 234 567,89 \x80.",
     "LEU\" # MON\"TAN\" # SEI\"LAI\"V # A # UN\"MILYON\" # DEU\"SAN\"TRAN\"TKATREU\"MIL # SIN\"SAN\"SWASAN\"TSAI\"T # EU\"RAU\" # EI\" # KATREU\"VIN\"NOE\"F # SAI\"NT"},
    {"La remise est de 0,5 %.",
     "LA # REU\"MIZ # AI\" # DEU\" # ZEI\"RAU\" # VIRGUL # SIN\"K # POU\"RSAN\""},
    {"Est-ce qu'il a pay\xE9 ?",
     "AI\"S # K # IL # A # PAI\"YEI\""},
    {"M. Dupont est-il l\xE0 ?",
     "MEU\"SYEU\" # DUPON\"/AI\"TIL # LA"},
    {"Six employ\xE9s sont absents.",
     "SIZ # AN\"PLWAYEI\" # SON\" # TAPSAN\""},
    {"Dix euros suffisent.",
     "DIZ # EU\"RAU\" # SUFIZ"},
    {"Les frais sont de 12,50 \x80 par mois.",
     "LEI\" # FRAI\" # SON\" # DEU\" # DOU\"Z # EU\"RAU\" # EI\" # SIN\"KAN\"T # SAI\"NT # PAR # MWA"},
    {"Le ch\xE8que de 1 000,00 \x80 a \xE9t\xE9 encaiss\xE9.",
     "LEU\" # CH\"AI\"K # DEU\" # MIL # EU\"RAU\" # A # EI\"TEI\"/AN\"KAI\"SEI\""},
    // Telephone numbers, titles, ordinals, percentages, numbers and times.
    {"Appelez le 01 23 45 67 89.",
     "APLEI\" # LEU\" # ZEI\"RAU\"UN\" # VIN\"TTRWA # KARAN\"TSIN\"K # SWASAN\"TSAI\"T # KATREU\"VIN\"NOE\"F"},
    {"Le Dr Martin vous recevra \xE0 midi.",
     "LEU\" # DOKTOE\"R # MARTIN\" # VOU\" # REU\"SVRA # A # MIDI"},
    {"Mlle Durand est absente aujourd'hui.",
     "MADMWAZAI\"L # DURAN\" # AI\" # TAPSAN\"T # AU\"JOU\"RDUI\""},
    {"La s\xE9" "ance du 2e trimestre est report\xE9" "e.",
     "LA # SEI\"AN\"S # DU # DEU\"ZYAI\"M # TRIMAI\"STR # AI\" # REU\"PORTEI\""},
    {"Nous sommes au XXIe si\xE8" "cle.",
     "NOU\" # SOM # AU\" # VIN\"TEI\"UNYAI\"M # SYAI\"KL"},
    {"Le taux passe de 1,25 % \xE0 1,5 %.",
     "LEU\" # TAU\"/PAS # DEU\" # UN\" # VIRGUL # VIN\"TSIN\"K # POU\"RSAN\" # A # UN\" # VIRGUL # SIN\"K # POU\"RSAN\""},
    {"Le montant total s'\xE9l\xE8ve \xE0 15 000 \x80.",
     "LEU\" # MON\"TAN\" # TAU\"TAL # SEI\"LAI\"V # A # KIN\"ZMIL # EU\"RAU\""},
    {"Le compte n\xB0 12345 est d\xE9" "biteur.",
     "LEU\" # KON\"T # NUMEI\"RAU\" # DOU\"ZMIL # TRWASAN\"KARAN\"TSIN\"K # AI\" # DEI\"BITOE\"R"},
    {"Vous devez r\xE9gler 2 350 \x80 avant le 30 juin.",
     "VOU\" # DEU\"VEI\" # REI\"GLEI\" # DEU\"MIL # TRWASAN\"SIN\"KAN\"T # EU\"RAU\" # AVAN\"/LEU\" # TRAN\"T # JWIN\""},
    {"Le d\xE9lai est de 8 jours ouvr\xE9s.",
     "LEU\" # DEI\"LEI\" # AI\" # DEU\" # UI\" # JOU\"R # OU\"VREI\""},
    {"Vos frais de tenue de compte sont de 2 \x80 par mois.",
     "VAU\" # FRAI\" # DEU\" # TEU\"NU # DEU\" # KON\"T # SON\" # DEU\" # DEU\" # ZEU\"RAU\" # PAR # MWA"},
    {"Un employ\xE9 est en cong\xE9.",
     "UN\" # NAN\"PLWAYEI\" # AI\"TAN\" # KON\"JEI\""},
    {"Il est arriv\xE9 \xE0 7 h 45.",
     "IL # AI\" # TARIVEI\" # A # SAI\"T # OE\"R # KARAN\"TSIN\"K"},
    {"Avez-vous re\xE7u mon courrier ?",
     "AVEI\"/VOU\" # REU\"SU # MON\" # KOU\"RYEI\""},
    {"Est-ce que la banque est ouverte le lundi ?",
     "AI\"S # KEU\" # LA # BAN\"K # AI\" # TOU\"VAI\"RT # LEU\" # LUN\"DI"},
    {"Ils ont envoy\xE9 deux lettres.",
     "IL # ZON\" # TAN\"VWAYEI\" # DEU\" # LAI\"TR"},
    {"Nos agences sont ouvertes de 9 h \xE0 17 h.",
     "NAU\" # ZAJAN\"S # SON\" # TOU\"VAI\"RT # DEU\" # NOE\"V # OE\"R # A # DISSAI\"T # OE\"R"},
    {"La soci\xE9t\xE9 compte 250 salari\xE9s.",
     "LA # SAU\"SYEI\"TEI\" # KON\"T # DEU\"SAN\"SIN\"KAN\"T # SALARYEI\""},
    {"Le prix unitaire est de 0,99 \x80.",
     "LEU\" # PRI # UNITAI\"R # AI\" # DEU\" # KATREU\"VIN\"DIZNOE\"F # SAI\"NT"},
    // Elisions, fixed expressions and inversions.
    {"Le solde, c.-\xE0-d. le reste, est d\xFB.",
     "LEU\" # SOLD # SAI\"TADIR # LEU\" # RAI\"ST # AI\" # DU"},
    {"Le solde, c'est-\xE0-dire le reste, est d\xFB.",
     "LEU\" # SOLD # SAI\"TADIR # LEU\" # RAI\"ST # AI\" # DU"},
    {"Envoyez-moi le dossier, s'il vous pla\xEEt.",
     "AN\"VWAYEI\"/MWA # LEU\" # DOSYEI\" # SIL # VOU\" # PLAI\""},
    {"J'ai re\xE7u votre lettre.",
     "JEI\" # REU\"SU # VAU\"TR # LAI\"TR"},
    {"Ce n'est pas le bon montant, n'est-ce pas ?",
     "SEU\" # N # AI\" # PA # LEU\" # BON\" # MON\"TAN\" # NAI\"S/PA"},
    {"Qu'est-ce qu'il a dit ?",
     "KAI\"S # K # IL # A # DI"},
    {"Y a-t-il un probl\xE8me ?",
     "I # ATIL # UN\" # PROBLAI\"M"},
    // Homographs read by their neighbours.
    {"Mon fils travaille \xE0 la banque.",
     "MON\" # FIS # TRAVAY # ALA # BAN\"K"},
    {"Ils pr\xE9sident la s\xE9" "ance.",
     "IL # PREI\"ZID # LA # SEI\"AN\"S"},
    {"Le pr\xE9sident signe le contrat.",
     "LEU\" # PREI\"ZIDAN\" # SINY # LEU\" # KON\"TRA"},
    {"Le couvent est ferm\xE9.",
     "LEU\" # KOU\"VAN\" # AI\" # FAI\"RMEI\""},
    {"Il a un as dans sa manche.",
     "IL # A # UN\" # NAS # DAN\"/SA # MAN\"CH\""},
    {"Tu as re\xE7u la lettre.",
     "TU # A # REU\"SU # LA # LAI\"TR"},
    {"Le vent vient de l'est.",
     "LEU\" # VAN\"/VYIN\" # DEU\" # LAI\"ST"},
    {"Tous les clients sont l\xE0.",
     "TOU\" # LEI\" # KLIAN\" # SON\" # LA"},
    {"Ils sont tous l\xE0.",
     "IL # SON\" # TOU\"S # LA"},
    {"En plus, le taux baisse.",
     "AN\"PLUS # LEU\" # TAU\"/BAI\"S"},
    {"Il y a de plus en plus de clients.",
     "IL/I # A # DEU\"PLUZAN\"PLU # DEU\" # KLIAN\""},
    {"Les os sont solides.",
     "LEI\" # ZAU\" # SON\" # SAU\"LID"},
    {"Les poules couvent.",
     "LEI\" # POU\"L/KOU\"V"},
    {"Vous envoyez les anciens relev\xE9s.",
     "VOU\" # ZAN\"VWAYEI\" # LEI\" # ZAN\"SYIN\" # REU\"LVEI\""},
    {"Il est en avance, bon anniversaire.",
     "IL # AI\"TAN\" # NAVAN\"S # BO # NANIVAI\"RSAI\"R"},
    // Liaisons that are made (the plural article, the inverted pronoun after
    // the verb's t or its euphonic t) and ones that must not be: no z in
    // «vous êtes en retard», nothing after «fort», «et», a
    // singular noun, or before an aspirated h.
    {"Les autres clients ont pay\xE9.",
     "LEI\" # ZAU\"TR # KLIAN\" # ON\" # PAI\"YEI\""},
    {"Vont-ils payer ?",
     "VON\"TIL # PAI\"YEI\""},
    {"Va-t-on payer ?",
     "VA/TON\" # PAI\"YEI\""},
    {"Parle-t-elle au client ?",
     "PARL/TAI\"L # AU\" # KLIAN\""},
    {"Vous \xEAtes en retard.",
     "VOU\" # ZAI\"T/AN\" # REU\"TAR"},
    {"Il a un fort accent.",
     "IL # A # UN\" # FOR # AKSAN\""},
    {"Et un autre client.",
     "EI\" # UN\" # NAU\"TR # KLIAN\""},
    {"Un enfant est l\xE0.",
     "UN\" # NAN\"FAN\" # AI\" # LA"},
    {"Les h\xE9ros sont l\xE0.",
     "LEI\" # EI\"RAU\" # SON\" # LA"},
    {"Il n'a plus de ch\xE8ques.",
     "IL # N # A # PLU # DEU\" # CH\"AI\"K"},
};

// Each reading of the homographs (the disambiguation rules decide them by
// the words around and the text's themes), fixed expressions read as one
// unit and town names espeak-ng reads wrong. «fils» the son comes more than
// two sentences after the wires, whose theme would still hold.
const Row kReadingRows[] = {
    {"Le pr\xE9sident signe le contrat.",
     "LEU\" # PREI\"ZIDAN\" # SINY # LEU\" # KON\"TRA"},
    {"Ils pr\xE9sident la s\xE9" "ance.",
     "IL # PREI\"ZID # LA # SEI\"AN\"S"},
    {"Ceux qui pr\xE9sident sont l\xE0.",
     "SEU\" # KI # PREI\"ZID # SON\" # LA"},
    {"Le couvent est ferm\xE9.",
     "LEU\" # KOU\"VAN\" # AI\" # FAI\"RMEI\""},
    {"Les poules couvent.",
     "LEI\" # POU\"L/KOU\"V"},
    {"Le vent vient de l'est.",
     "LEU\" # VAN\"/VYIN\" # DEU\" # LAI\"ST"},
    {"Il l'est.",
     "IL # LAI\""},
    {"Le client est \xE0 l'est de Paris.",
     "LEU\" # KLIAN\" # AI\" # TA # LAI\"ST # DEU\" # PARI"},
    {"Il a un as dans sa manche.",
     "IL # A # UN\" # NAS # DAN\"/SA # MAN\"CH\""},
    {"Tu l'as vu.",
     "TU # LA # VU"},
    {"Tu as re\xE7u la lettre.",
     "TU # A # REU\"SU # LA # LAI\"TR"},
    {"Les os sont solides.",
     "LEI\" # ZAU\" # SON\" # SAU\"LID"},
    {"Un os.",
     "UN\" # NOS"},
    {"Il n'a plus de ch\xE8ques.",
     "IL # N # A # PLU # DEU\" # CH\"AI\"K"},
    {"Il n'en veut plus.",
     "IL # N # AN\" # VEU\"/PLU"},
    {"Deux plus deux font quatre.",
     "DEU\" # PLUS # DEU\" # FON\"/KATR"},
    {"Il gagne plus que moi.",
     "IL # GANY # PLUS # KEU\" # MWA"},
    {"Il en veut plus.",
     "IL/AN\" # VEU\"/PLUS"},
    {"Il est plus grand.",
     "IL # AI\" # PLU/GRAN\""},
    {"Tous les clients sont l\xE0.",
     "TOU\" # LEI\" # KLIAN\" # SON\" # LA"},
    {"Tous ces ch\xE8ques sont sign\xE9s.",
     "TOU\" # SEI\" # CH\"AI\"K # SON\" # SINYEI\""},
    {"Ils sont tous l\xE0.",
     "IL # SON\" # TOU\"S # LA"},
    {"Les fils \xE9lectriques sont coup\xE9s.",
     "LEI\" # FIL # EI\"LAI\"KTRIK # SON\" # KOU\"PEI\""},
    {"Le taux baisse.",
     "LEU\" # TAU\"/BAI\"S"},
    {"Le cours monte.",
     "LEU\" # KOU\"R/MON\"T"},
    {"Mon fils travaille \xE0 la banque.",
     "MON\" # FIS # TRAVAY # ALA # BAN\"K"},
    {"C'est tout \xE0 fait exact.",
     "SAI\" # TOU\"TAFAI\"/TAI\"GZAKT"},
    {"Nous payons au fur et \xE0 mesure.",
     "NOU\" # PAI\"YON\" # AU\"FUREI\"AMZUR"},
    {"D'abord, signez le contrat.",
     "DABOR # SINYEI\" # LEU\" # KON\"TRA"},
    {"En effet, le taux baisse.",
     "AN\"NEI\"FAI\" # LEU\" # TAU\"/BAI\"S"},
    {"Il mange une pomme de terre.",
     "IL # MAN\"J # UN # POMDEU\"TAI\"R"},
    {"En fait, il est parti.",
     "AN\"FAI\"T # IL # AI\" # PARTI"},
    {"Le chiffre d'affaires augmente.",
     "LEU\" # CH\"IFRDAFAI\"R # AU\"GMAN\"T"},
    {"Tout le monde est l\xE0.",
     "TOU\"LMON\"D # AI\" # LA"},
    {"Nous venons tout de suite.",
     "NOU\" # VEU\"NON\" # TOU\"TSUI\"T"},
    {"Bien entendu, nous refusons.",
     "BYIN\"NAN\"TAN\"DU # NOU\" # REU\"FUZON\""},
    {"Le mot de passe est faux.",
     "LEU\" # MAU\"TPAS # AI\" # FAU\""},
    {"De temps en temps, il appelle.",
     "DEU\"TAN\"ZAN\"TAN\" # IL # APAI\"L"},
    {"Petit \xE0 petit, le solde baisse.",
     "PEU\"TITAPTI # LEU\" # SOLD/BAI\"S"},
    {"Il a plus ou moins pay\xE9.",
     "IL # A # PLUZOU\"MWIN\"/PAI\"YEI\""},
    {"Je reviens tout \xE0 l'heure.",
     "JEU\" # REU\"VYIN\" # TOU\"TALOE\"R"},
    {"Ce n'est pas du tout clair.",
     "SEU\" # N # AI\" # PADUTOU\" # KLAI\"R"},
    {"Il est vis-\xE0-vis de la banque.",
     "IL # AI\" # VIZAVI/DEU\"/LA # BAN\"K"},
    {"Quant \xE0 lui, il paie.",
     "KAN\"TA/LUI\" # IL # PAI\""},
    {"Il viendra peut-\xEAtre demain.",
     "IL # VYIN\"DRA # PEU\"TAI\"TRE/DEU\"MIN\""},
    {"La succursale de Metz ferme.",
     "LA # SUKURSAL # DEU\" # MAI\"S/FAI\"RM"},
    {"Mme Rousseau est \xE0 Bruxelles.",
     "MADAM # ROU\"SAU\" # AI\" # TA # BRUSAI\"L"},
    {"Jean Dubois habite \xE0 Reims.",
     "JAN\" # DUBWA # ABIT # A # RIN\"S"},
    {"Thomas Mercier est \xE0 Saint-\xC9tienne.",
     "TAU\"MA # MAI\"RSYEI\" # AI\" # TA # SIN\"TEI\"TYAI\"N"},
    {"Il part pour Clermont-Ferrand.",
     "IL # PAR # POU\"R # KLAI\"RMON\"FAI\"RAN\""},
    {"Il arrive de Rouen.",
     "IL # ARIV # DEU\" # RWAN\""},
    {"M. Durand arrive de Bordeaux.",
     "MEU\"SYEU\" # DURAN\" # ARIV # DEU\" # BORDAU\""},
};

// Rule variant 0 (the engine's option p) as the voices can run it: the text
// loses its accents before the analysis (and the signs above 127 with them,
// so amounts are written with «euros»), so its lexicon reads the plain
// forms and tells «signé» from «signe» by the words around.
const Row kVariantZeroRows[] = {
    {"Le montant est de 1 250,75 euros.",
     "LEU\" # MON\"TAN\" # AI\" # DEU\" # MIL # DEU\"SAN\"SIN\"KAN\"T # VIRGUL # SWASAN\"TKIN\"Z # EU\"RAU\""},
    {"Le taux est de 2,5 %.",
     "LEU\" # TAU\" # AI\" # DEU\" # DEU\" # VIRGUL # SIN\"K # POU\"RSAN\""},
    {"Il reste 3,75 euros sur le compte.",
     "IL # RAI\"ST # TRWA # VIRGUL # SWASAN\"TKIN\"Z # EU\"RAU\" # SUR/LEU\" # KON\"T"},
    {"Le paiement est prevu le 15 mars 2024.",
     "LEU\" # PAI\"MAN\" # AI\" # PREI\"VU # LEU\" # KIN\"Z # MARS # DEU\"MIL # VIN\"TKATR"},
    {"La reunion commence a 9 h 15.",
     "LA # REI\"UNYON\" # KOMAN\"S # A # NOE\"V # OE\"R/KIN\"Z"},
    {"Le cheque est signe.",
     "LEU\" # CH\"AI\"K # AI\" # SINYEI\""},
    {"Il a signe le contrat.",
     "IL # A # SINYEI\" # LEU\" # KON\"TRA"},
    {"Le directeur signe le contrat.",
     "LEU\" # DIRAI\"KTOE\"R # SINY # LEU\" # KON\"TRA"},
    {"Les cheques sont signes.",
     "LEI\" # CH\"AI\"K # SON\" # SINYEI\""},
    {"Nous avons paye la facture.",
     "NOU\" # ZAVON\" # PAI\"YEI\" # LA # FAKTUR"},
    {"Le cheque de 1 000 euros a ete encaisse.",
     "LEU\" # CH\"AI\"K # DEU\" # MIL # EU\"RAU\" # A # EI\"TEI\"/AN\"KEI\"SEI\""},
    {"Le cheque est arrive hier.",
     "LEU\" # CH\"AI\"K # AI\" # TARIVEI\" # YAI\"R"},
    {"Il arrive demain.",
     "IL # ARIV # DEU\"MIN\""},
    {"Elle a commande dix livres.",
     "AI\"L # A # KOMAN\"DEI\" # DI # LIVR"},
    {"Les 250 salaries sont la.",
     "LEI\" # DEU\"SAN\"SIN\"KAN\"T # SALARYEI\" # SON\" # LA"},
    {"La banque ferme a 17 h.",
     "LA # BAN\"K # FAI\"RM # A # DISSAI\"T # OE\"R"},
    {"Le taux baisse.",
     "LEU\" # TAU\"/BAI\"S"},
    {"La facture s'eleve a 300 euros.",
     "LA # FAKTUR/S # EI\"LAI\"V # A # TRWASAN\" # ZEU\"RAU\""},
    {"Le cours s'est eleve.",
     "LEU\" # KOU\"R # SAI\" # TEI\"LVEI\""},
    {"Est-ce que le cheque est signe ?",
     "AI\"S # KEU\" # LEU\" # CH\"AI\"K # AI\" # SINYEI\""},
    {"Il y a trois cheques sur le bureau.",
     "IL/I # A # TRWA # CH\"AI\"K # SUR/LEU\" # BURAU\""},
    {"M. Dupont arrive demain.",
     "MEU\"SYEU\" # DUPON\" # ARIV # DEU\"MIN\""},
    {"Vous avez trois cents euros.",
     "VOU\" # ZAVEI\" # TRWA # SAN\" # ZEU\"RAU\""},
    {"C'est un grand ami.",
     "SAI\" # TUN\" # GRAN\" # TAMI"},
    {"Il a neuf ans.",
     "IL # A # NOE\"V # AN\""},
    {"La vitesse est limitee a 50 km/h.",
     "LA # VITAI\"S # AI\" # LIMITEI\" # A # SIN\"KAN\"T # KILAU\"MAI\"TR # PAR # OE\"R"},
    {"Le solde, c'est-a-dire le reste, est du.",
     "LEU\" # SOLD # SAI\"TADIR # LEU\" # RAI\"ST # AI\" # DU"},
    {"C'est tout a fait exact.",
     "SAI\" # TOU\"TAFAI\"/TAI\"GZAKT"},
    {"Nous payons au fur et a mesure.",
     "NOU\" # PAI\"YON\" # AU\"FUREI\"AMZUR"},
    {"Ils president la seance.",
     "IL # PREI\"ZID # LA # SEI\"AN\"S"},
    {"Le president signe.",
     "LEU\" # PREI\"ZIDAN\" # SINY"},
    {"Tu as recu la lettre.",
     "TU # A # REU\"SU # LA # LAI\"TR"},
    {"Il a un as dans sa manche.",
     "IL # A # UN\" # NAS # DAN\"/SA # MAN\"CH\""},
    {"Le vent vient de l'est.",
     "LEU\" # VAN\"/VYIN\" # DEU\" # LAI\"ST"},
    {"Les os sont solides.",
     "LEI\" # ZAU\" # SON\" # SAU\"LID"},
    {"Il n'a plus de cheques.",
     "IL # N # A # PLU # DEU\" # CH\"AI\"K"},
    {"Deux plus deux font quatre.",
     "DEU\" # PLUS # DEU\" # FON\"/KATR"},
    {"Tous les clients sont la.",
     "TOU\" # LEI\" # KLIAN\" # SON\" # LA"},
    {"Ils sont tous la.",
     "IL # SON\" # TOU\"S # LA"},
    {"Les poules couvent.",
     "LEI\" # POU\"L/KOU\"V"},
    {"La succursale de Metz ferme.",
     "LA # SUKURSAL # DEU\" # MAI\"S/FAI\"RM"},
};
// clang-format on

// The phone field of every SYC_PRO line of each sentence (sentences end at
// their SYC_FLUSH).
std::vector<std::string> PhonesBySentence(const std::vector<std::string>& lines) {
    // Gets one entry per SYC_FLUSH line, in output order, which lets the caller match entry i with
    // row i.
    std::vector<std::string> out;
    // Collects the groups of the sentence being read. It lives outside the loop because a sentence
    // usually spans several SYC_PRO lines.
    std::string cur;
    // A single pass is enough, since the lines of a sentence come before the flush that ends it.
    // Lines with neither of the two prefixes are skipped and leave the current sentence as it was.
    for (const std::string& l : lines) {
        // Searching backwards from position 0 can only match at position 0, so this is a prefix
        // test that does not scan the rest of the line. A line with SYC_PRO further along is not
        // taken.
        if (l.rfind("SYC_PRO", 0) == 0) {
            // The payload starts at column 17, after the record name and its padding. The input
            // lines built in Speak have the same layout: SYC_TXT is 7 characters plus 10 blanks,
            // SYC_FLUSH is 9 plus 8. substr throws std::out_of_range on a line shorter than 17
            // characters, while one of exactly 17 gives an empty payload.
            std::string payload = l.substr(17);
            // Drops the last two comma-separated fields, one per turn, and keeps what stands
            // before them: "X,1,2" becomes "X,1" and then "X". Cutting from the right means a
            // comma inside the first part would survive. With no comma left, rfind gives npos and
            // substr returns the whole string, so the extra turn changes nothing.
            for (int commas = 0; commas < 2; ++commas)
                payload = payload.substr(0, payload.rfind(','));
            // The separator goes before every group but the first, so no trailing " # " has to be
            // trimmed: LEU" followed by TAU" gives LEU" # TAU". The test looks at the collected
            // text and not at a line count, so an empty payload at the start of a sentence leaves
            // no separator behind.
            cur += (cur.empty() ? "" : " # ") + payload;
        } else if (l.rfind("SYC_FLUSH", 0) == 0) {
            // Pushed even when no prosody line came, so a sentence that gave no phones still takes
            // its place as an empty string. Skipping it would shift each later result by one and
            // set them against the wrong rows.
            out.push_back(cur);
            // Without this the next sentence would begin with the groups of the one just stored.
            cur.clear();
        }
    }
    // Groups read after the last flush are not in the result. Output cut off in the middle of a
    // sentence thus shows up as a missing entry, which the size check in ExpectRows catches.
    return out;
}

// The phones the French channel gives each row's sentence, with the made
// data and further driver options.
std::vector<std::string> Speak(const Row* rows, size_t n, const std::vector<std::string>& options) {
    // Has to be a writable array and not a pointer to a literal, because mkdtemp overwrites the
    // six X characters in place with the name it picks.
    char tmpl[] = "/tmp/fr_sentencesXXXXXX";
    // The new directory has a name of its own, so two test processes running at the same time do
    // not overwrite each other's resource file. The string copies the path out of the template
    // buffer, and the clean-up below uses that copy.
    const std::string dir = mkdtemp(tmpl);
    // The only file this function puts in the directory. Its path is used three times: to write
    // it, to pass it to the driver and to delete it.
    const std::string rsrc = dir + "/rsrc.dsc";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file. With a named stream still open at the driver call, part of the text could still
    // sit in the buffer. Each setting takes a line of its own, first the data directory, then the
    // abbreviation file.
    std::ofstream(rsrc) << "Syc.File2sp.RdmDir : " << FRENCH_DATA_DIR << "\n"
                        << "Syc.Marlane.Abrev.Abreviations : " << FRENCH_ABBREVIATIONS << "\n";
    // Holds the input for all rows in one string, so the driver is called once per table and not
    // once per sentence.
    std::string items;
    // Each row adds a text line, with the sentence in braces, and a flush line. That flush is what
    // PhonesBySentence later counts on, so there must be exactly one per row. Since the sentences
    // share one input, in table order, a row can be read in the light of those before it; moving
    // or inserting rows in a table may change a reading elsewhere in it.
    for (size_t i = 0; i < n; ++i)
        items += std::string("SYC_TXT          {") + rows[i].text + "}\nSYC_FLUSH        3\n";
    // The resource file's path comes straight after /r, and the caller's options follow the pair.
    // For the variant-0 test the full list is /r, the path, /m, /p.
    std::vector<std::string> args = {"/r", rsrc};
    // With an empty options list this adds nothing, and the driver gets only /r and the path.
    args.insert(args.end(), options.begin(), options.end());
    // The driver's output lines go straight into PhonesBySentence, so what is kept is already one
    // string per sentence. The run has to come after the resource file is written and before it is
    // deleted below.
    const std::vector<std::string> got =
        PhonesBySentence(sonaro_test::RunSonaroRun(SONARO_RUN_EXE, sonaro_test::TestData("canaux_fra.dsc"),
                                                   sonaro_test::TestData("voix.dsc"), "fra", items, args));
    // The file must go first, because rmdir removes only an empty directory.
    std::remove(rsrc.c_str());
    // Takes away the directory mkdtemp made, so that repeated runs do not pile up directories
    // under /tmp. The result is not checked, so a failed clean-up does not fail the test.
    rmdir(dir.c_str());
    // Not checked for size here; ExpectRows does that before it indexes the vector.
    return got;
}

// Every row right; the count of rows read right is printed.
void ExpectRows(const Row* rows, size_t n, const std::vector<std::string>& got, const char* what) {
    // Guards the indexing below: with fewer results than rows, got[i] would run past the end, and
    // with one more or one fewer in the middle the later rows would be compared with their
    // neighbours' phones. A fatal assertion leaves only this function, which must return void for
    // it to compile. No row is then compared and no count is printed.
    ASSERT_EQ(got.size(), n);
    // Only feeds the printed summary; whether the test passes is decided by the assertions.
    size_t right = 0;
    // Goes through the whole table even after a mismatch, so one run shows all the sentences that
    // changed.
    for (size_t i = 0; i < n; ++i) {
        // Not fatal, so the loop carries on. The left side is a std::string, which makes this a
        // comparison of contents and not of pointers. The sentence is added to the message because
        // the phones alone do not say which row failed; its accents are single Windows-1252 bytes
        // and may look wrong on a UTF-8 terminal.
        EXPECT_EQ(got[i], rows[i].phones) << rows[i].text;
        // The comparison gives a bool, which adds 1 for a match and 0 otherwise. It repeats the
        // test above because EXPECT_EQ returns no value to count.
        right += got[i] == rows[i].phones;
    }
    // Printed on success and on failure alike once the sizes agree, so the log shows how far off a
    // failing table is.
    std::printf("French %s: %zu of %zu read right\n", what, right, n);
}

// Covers the accented spelling with no further driver options. Pairs of rows pin down spellings
// that must sound the same: 1 250,75 and 1.250,75 expect identical codes, as do «c.-à-d.» and
// «c'est-à-dire». Some sentences also stand in kReadingRows with the same codes, for instance «Les
// poules couvent.», so a changed reading has to be edited in both tables.
TEST(FrenchSentences, OfficeSentencesGiveTheirPhones) {
    // The division works only here, where kRows is still an array. Inside Speak and ExpectRows it
    // is a plain pointer whose sizeof says nothing about the rows, which is why the count is
    // passed along.
    const size_t n = sizeof kRows / sizeof kRows[0];
    // Fails if the table shrinks below 60 rows, since a short or empty table would otherwise pass
    // with little checked. Being fatal, it stops the test before the driver is run. The other two
    // tables have no such lower limit.
    ASSERT_GE(n, 60u);
    // Speak gets the same table and count as ExpectRows, which keeps the indexes in step. The
    // empty braces stand for an empty options list.
    ExpectRows(kRows, n, Speak(kRows, n, {}), "office sentences");
}

// Sets the readings of one spelling against each other: «plus» is PLUS in «Deux plus deux» but PLU
// in «Il est plus grand», and «fils» is FIL for wires but FIS for the son. A rule change that
// mends one reading and breaks the other therefore shows up here.
TEST(FrenchSentences, HomographsExpressionsAndNamesAreReadByTheirContext) {
    // Counted from the array itself, so a new row is picked up without any number to update.
    const size_t n = sizeof kReadingRows / sizeof kReadingRows[0];
    // Runs with the same empty options as the office sentences, so a sentence found in both tables
    // differs only in the sentences that come before it.
    ExpectRows(kReadingRows, n, Speak(kReadingRows, n, {}), "homographs, expressions and names");
}

// The module argument p selects rule variant 0 and its files n*.rdm.
TEST(FrenchSentences, VariantZeroReadsOfficeSentencesWithoutAccents) {
    // The expected codes cannot simply be copied from kRows. An amount written with the euro sign
    // there gives EU"RAU" # EI" between 1 250 and 75 and ends in SAI"NT, while «1 250,75 euros»
    // here gives VIRGUL between them and EU"RAU" at the end. Group borders can differ too: «La
    // facture s'eleve» expects FAKTUR/S # EI"LAI"V, against FAKTUR # SEI"LAI"V for the accented
    // form.
    const size_t n = sizeof kVariantZeroRows / sizeof kVariantZeroRows[0];
    // The two options are passed as separate strings, /m first and then /p, and Speak adds them in
    // that order after its own pair. Without them these unaccented sentences would be read by the
    // same setup as the other two tables.
    ExpectRows(kVariantZeroRows, n, Speak(kVariantZeroRows, n, {"/m", "/p"}), "variant-0 sentences");
}

} // namespace
