// The word-class tables of sorb: the whole-word lexicon of function words
// and verb forms, the multiword units, the word endings and the context
// table that resolves the ambiguity classes, kept as lists and built into
// RuleTables by one reader; and the tag-name classes of replay words.
// Letters are code page 437 bytes. Called through Tables() (SorbTables.h).
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sorb/SorbCodes.h"
#include "sorb/SorbTables.h"

namespace sorb {
namespace {

// Words (or endings) of one class, separated by blanks.
struct WordList {
    // The value put out for the words beside it. Classes from 4000 to 4899 go on to the context
    // table, so a class used here needs a row in kContextRows that begins with it.
    int32_t cls;
    // Lower-case code page 437 text, compared byte for byte with no case folding. A hex escape in
    // C++ takes every hex digit that follows, so the literal is split after an escape when the
    // next letter is one of a to f: do\xA4 and a stand in two pieces, while reci\x82n needs no
    // split because n is not a hex digit.
    const char* words;
};

// A unit of two to six words and the class of each.
struct MultiWord {
    // Split at blanks, and each word gets its own word brackets in the match. The unit therefore
    // matches only when its words follow each other directly in the code string, with no
    // punctuation word between them.
    const char* words;
    // One class per word, in the order of the words. Places after the last word are zero and are
    // not put out, but a class forgotten for an existing word would go out as 0. A unit longer
    // than six words would need a larger array, since the reader takes the classes by word index
    // without a bound.
    int32_t classes[6];
};

// One class and the tag names that lead to it. The names are split at blanks for each lookup and
// compared exactly, so case and a closing $ count: PRP gives 4400, PRP$ gives 4342.
struct TagRow {
    const char* names;
    int32_t cls;
};

// Rows that cover a word from bracket to bracket, so al matches the word al and not the end of
// another word. Punctuation marks are entered as words of their own, with the classes 4010 to
// 4022. Several classes are provisional: la gets 4141, which the context table turns into 4311
// before a 4300 and into 4410 before a 4330.
const WordList kWholeWords[] = {
    {4010, "."},
    {4011, "?"},
    {4012, "!"},
    {4013, ";"},
    {4014, "..."},
    {4015, ","},
    {4016, "("},
    {4017, ")"},
    {4018, ":"},
    {4019, "\xA8"},
    {4020, "\xAD"},
    {4021, "%"},
    {4022, "="},
    {4140, "nuestras nuestra nuestros nuestro vuestras vuestra vuestros vuestro algunas alguna algunos aquellas aquella aquellos aquel bastantes bastante ciertas cierta ciertos cierto demasiadas demasiada demasiados demasiado dem\xA0s esas esa ese esos estas esta este estos mismas misma mismos mismo muchas mucha muchos mucho ninguna otras otra otros otro pocas poca pocos poco tales todas toda todos todo unas una unos varias varios"},
    {4141, "las la los lo"},
    {4160, "fuera"},
    {4180, "apenas casi medio menos muy m\xA0s reci\x82n tanto tan"},
    {4310, "alg\xA3n cualquier ning\xA3n un"},
    // The possessives nuestro and vuestro carry their own stress (nuestra
    // cuenta): with the determiners that do.
    {4311, "don do\xA4""a el mis mi san sus su tus tu"},
    {4320, "cero"},
    {4330, "hace"},
    {4340, "s\xA2lo"},
    {4341, "no s\xA1"},
    {4342, "abajo acaso ac\xA0 adelante adem\xA0s adentro afuera ahora ah\xA1 all\xA0 all\xA1 alrededor anoche antes aqu\xA1 arriba as\xA1 atr\xA0s ayer a\xA3n bien cerca debajo delante dentro deprisa despacio despu\x82s detr\xA0s encima enfrente entonces hoy jam\xA0s lejos mal ma\xA4""ana mejor mientras nunca peor pronto siempre tal tambi\x82n tampoco tarde temprano todav\xA1""a ya"},
    {4343, "quiz\xA0s quiz\xA0"},
    {4358, "sido"},
    {4360, "habremos habr\x82is habr\x82 habr\xA0n habr\xA0s habr\xA0 habr\xA1""ais habr\xA1""amos habr\xA1""an habr\xA1""as habr\xA1""a hab\x82is hab\xA1""ais hab\xA1""amos hab\xA1""an hab\xA1""as hab\xA1""a han has hayamos hayan hayas haya hay\xA0is hay ha hemos he hube hubierais hubieran hubieras hubiera hubiereis hubieren hubieres hubiere hubieron hubieseis hubiesen hubieses hubiese hubimos hubisteis hubiste hubi\x82ramos hubi\x82remos hubi\x82semos hubo"},
    {4361, "erais eran eras era eres es fuerais fueran fueras fuereis fueren fueres fuere fueron fueseis fuesen fueses fuese fue fuimos fuisteis fuiste fui fu\x82ramos fu\x82remos fu\x82semos seamos sean seas sea seremos ser\x82is ser\x82 ser\xA0n ser\xA0s ser\xA0 ser\xA1""ais ser\xA1""amos ser\xA1""an ser\xA1""as ser\xA1""a se\xA0is sois somos son soy \x82ramos"},
    {4362, "estabais estaban estabas estaba estamos estaremos estar\x82is estar\x82 estar\xA0n estar\xA0s estar\xA0 estar\xA1""ais estar\xA1""amos estar\xA1""an estar\xA1""as estar\xA1""a estemos estoy estuve estuvierais estuvieran estuvieras estuviera estuviereis estuvieren estuvieres estuviere estuvieron estuvieseis estuviesen estuvieses estuviese estuvimos estuvisteis estuviste estuvi\x82ramos estuvi\x82remos estuvi\x82semos estuvo est\x82is est\x82n est\x82s est\x82 est\xA0""bamos est\xA0is est\xA0n est\xA0s est\xA0"},
    {4363, "podamos podemos podremos podr\x82is podr\x82 podr\xA0n podr\xA0s podr\xA0 podr\xA1""ais podr\xA1""amos podr\xA1""an podr\xA1""as podr\xA1""a pod\x82is pod\xA0is pod\xA1""ais pod\xA1""amos pod\xA1""an pod\xA1""as pod\xA1""a pude pudierais pudieran pudieras pudiera pudiereis pudieren pudieres pudiere pudieron pudieseis pudiesen pudieses pudiese pudimos pudisteis pudiste pudi\x82ramos pudi\x82remos pudi\x82semos pudo puedan puedas pueda pueden puedes puede puedo"},
    {4364, "debamos deban debas deba debemos deben deberemos deber\x82is deber\x82 deber\xA0n deber\xA0s deber\xA0 deber\xA1""ais deber\xA1""amos deber\xA1""an deber\xA1""as deber\xA1""a debes debe debierais debieran debieras debiera debiereis debieren debieres debiere debieron debieseis debiesen debieses debiese debimos debisteis debiste debi\x82ramos debi\x82remos debi\x82semos debi\xA2 debo deb\x82is deb\xA0is deb\xA1""ais deb\xA1""amos deb\xA1""an deb\xA1""as deb\xA1""a deb\xA1"},
    {4365, "ibais iban ibas iba iremos ir\x82is ir\x82 ir\xA0n ir\xA0s ir\xA0 ir\xA1""ais ir\xA1""amos ir\xA1""an ir\xA1""as ir\xA1""a vais vamos van vas vayamos vayan vayas vaya vay\xA0is va voy \xA1""bamos"},
    {4370, "ante a bajo contra con desde de entre en hacia hasta para por pues sin si sobre so tras"},
    {4371, "durante mediante seg\xA3n"}, // the stressed prepositions
    {4372, "al del"},
    {4380, "mas pero sino"},
    {4382, "aunque aun conque excepto incluso luego salvo"},
    {4383, "porque"},
    {4384, "adonde como cuales cual cuando cuantas cuanta cuantos cuanto cuyas cuya cuyos cuyo donde que quienes quien"},
    {4385, "cu\xA0les cu\xA0l cu\xA0ntas cu\xA0nta cu\xA0ntos cu\xA0nto c\xA2mo d\xA2nde qui\x82nes qui\x82n qu\x82"},
    {4390, "e ni o u y"},
    {4395, "ah ay caramba hola uy zas"},
    {4400, "algo alguien alguno aquello aqu\x82llas aqu\x82lla aqu\x82llos aqu\x82l cualquiera ellas ella ellos ello eso esto m\xA1""as m\xA1""a m\xA1os m\xA1o m\xA1 nada nadie nosotras nosotros suyas suya suyos suyo ti tuyas tuya tuyos tuyo t\xA3 uno ustedes usted vosotras vosotros yo \x82l \x82sas \x82sa \x82se \x82sos \x82stas \x82sta \x82ste \x82stos"},
    {4410, "les le me nos os se te"},
};
// Matched against the end of a word only, as their rows have no opening bracket. Endings overlap:
// lentamente ends in mente (4340) and also in e (4100), and adas (4320) contains as (4120). A new
// ending has to be checked against those it contains and those that contain it. The classes 4100,
// 4110 and 4120 leave the choice to the neighbours, for example 4310 4100 gives 4310 4300 but 4410
// 4100 gives 4410 4330.
const WordList kEndings[] = {
    {4100, "ases ase a er\xA1""as er\xA1""a e mentos mento o \xA1""as \xA1""a"},
    {4110, "al arias aria arios ario cratas crata ensoras ensora ensores ensor eras era ero formes forme genas gena genos geno inas ines manas mana manos mano ones peutas peuta \xA1nas \xA1nes \xA1n \xA2n"},
    {4120, "as es"},
    {4140, "primeros primero \xA3ltimos \xA3ltimo"},
    {4300, "ajes aje anzas anza arcas arca arqu\xA1""as arqu\xA1""a atorias atoria azos azo cidios cidio ciones ci\xA2n cracias cracia duras dura edades edad encias encia er\xA1os er\xA1o ezas eza ez filias filia fobias fobia fon\xA1""as fon\xA1""a gamias gamia gonos gono grafas grafa grafos grafo graf\xA1""as graf\xA1""a iatras iatra iatr\xA1""as iatr\xA1""a idades idad ientos iento istas ista latr\xA1""as latr\xA1""a logas loga logos logo log\xA1""as log\xA1""a man\xA1""as man\xA1""a mentas menta metros metro metr\xA1""as metr\xA1""a mientos miento ncias ncia nom\xA1""as nom\xA1""a onimias onimia or pat\xA1""as pat\xA1""a scopios scopio terapias terapia tom\xA1""as tom\xA1""a uras ura ur\xA1""as ur\xA1""a \xA0rquicas \xA0rquica \xA0rquicos \xA0rquico"},
    {4320, "acos aco adas ada ados anas ana anos ano antes ante az ble buen cien cinco cr\xA0ticas cr\xA0tica cr\xA0ticos cr\xA0tico cuatro diez dizas diza dizos dizo doce d\xA2s eales eal enciales encial enses escas esca escos esco eznas ezna eznos ezno e\xA4""as e\xA4""a e\xA4os e\xA4o filas fila filos filo fobas foba fobos fobo gran gr\xA0""ficas gr\xA0""fica gr\xA0""ficos gr\xA0""fico iales ial ianas iana ianos iano ivas iva ivos ivo izas iza izos izo mico mil nomas noma nomos nomo nueve n\xA2micas n\xA2mica n\xA2micos n\xA2mico ocho onales onal once orias oria orios orio osas osa osos oso podos podo sc\xA2picas sc\xA2pica sc\xA2picos sc\xA2pico siete s\x82is tr\x82s uales ual udas uda udos udo unas una unos uno voras vora voros voro \xA0picas \xA0pica \xA0picos \xA0pico \xA0ticas \xA0tica \xA0ticos \xA0tico \xA1simas \xA1sima \xA1simos \xA1simo \xA2micas \xA2mica \xA2micos \xA2mico \xA2nimas \xA2nima \xA2nimos \xA2nimo \xA3n"},
    {4330, "abais aban abas aba adlas adla adles adle adlos adlo adme adnos ad amos an aos arais aran aras ara areis aremos aren ares are aron ar\x82is ar\x82 ar\xA0n ar\xA0s ar\xA0 ar\xA1""ais ar\xA1""amos ar\xA1""an ar\xA1""as ar\xA1""a aseis asen asteis aste edlas edla edles edle edlos edlo edme ednos ed emos en eos eremos er\x82is er\x82 er\xA0n er\xA0s er\xA0 er\xA1""ais er\xA1""amos er\xA1""an iamos idlas idla idles idle idlos idlo idme idnos id ierais ieran ieras iera iereis ieren ieres iere ieron ieseis iesen ieses iese imos iremos ir\x82is ir\x82 ir\xA0n ir\xA0s ir\xA0 ir\xA1""ais ir\xA1""amos ir\xA1""an ir\xA1""as ir\xA1""a isteis iste i\x82ramos i\x82remos i\x82semos i\xA2 je \x82is \x82 \xA0""bamos \xA0is \xA0ramos \xA0remos \xA0semos \xA1""ais \xA1""an \xA1os \xA1 \xA2"},
    {4340, "mente"},
    {4350, "ar ear er ir"},
    {4351, "arlas arla arles arle arlos arlo arme arnos aros arse arte erlas erla erles erle erlos erlo erme ernos eros erse erte irlas irla irles irle irlos irlo irme irnos iros irse irte"},
    {4355, "ando iendo"},
    {4356, "i\x82ndolas i\x82ndola i\x82ndoles i\x82ndole i\x82ndolos i\x82ndolo i\x82ndome i\x82ndonos i\x82ndoos i\x82ndose i\x82ndote \xA0ndolas \xA0ndola \xA0ndoles \xA0ndole \xA0ndolos \xA0ndolo \xA0ndome \xA0ndonos \xA0ndoos \xA0ndose \xA0ndote"},
    {4358, "ado cho ido isto"},
};
const MultiWord kMultiWords[] = {
    {"acerca de", {4374, 4901}},
    {"al instante", {4342, 4902}},
    {"as\xA1 es que", {4382, 4901, 4901}},
    {"as\xA1 pues", {4382, 4901}},
    {"as\xA1 que", {4382, 4901}},
    {"aun cuando", {4382, 4901}},
    {"a condici\xA2n de que", {4382, 4902, 4901, 4901}},
    {"a fin de que", {4380, 4901, 4901, 4901}},
    {"a fuerza de", {4373, 4902, 4901}},
    {"a menos que", {4382, 4902, 4901}},
    {"a pesar de que", {4382, 4902, 4901, 4901}},
    {"a trav\x82s de", {4373, 4902, 4901}},
    {"casi todas", {4311, 4140}},
    {"casi toda", {4311, 4140}},
    {"casi todos", {4311, 4140}},
    {"casi todo", {4311, 4140}},
    {"con destino a", {4373, 4902, 4901}},
    {"con el fin de que", {4380, 4901, 4902, 4901, 4901}},
    {"con el objeto de que", {4380, 4901, 4902, 4901, 4901}},
    {"con rumbo a", {4373, 4902, 4901}},
    {"con tal de que", {4382, 4901, 4901, 4901}},
    {"con tal que", {4382, 4901, 4901}},
    {"con todo", {4380, 4902}},
    {"con vistas a que", {4380, 4902, 4901, 4901}},
    {"debajo de", {4373, 4901}},
    {"delante de", {4373, 4901}},
    {"desde luego", {4343, 4902}},
    {"despu\x82s de", {4374, 4901}},
    {"detr\xA0s de", {4374, 4901}},
    {"de pie", {4342, 4902}},
    {"de tanto como", {4383, 4902, 4901}},
    {"de tanto que", {4383, 4902, 4901}},
    {"encima de", {4374, 4901}},
    {"en contra de", {4373, 4902, 4901}},
    {"en efecto", {4342, 4902}},
    {"en el caso de que", {4382, 4901, 4902, 4901, 4901}},
    {"en el supuesto de que", {4382, 4901, 4902, 4901, 4901}},
    {"en favor de", {4373, 4902, 4901}},
    {"en fin", {4380, 4902}},
    {"en lugar de", {4373, 4902, 4901}},
    {"en medio", {4342, 4902}},
    {"en medio de", {4373, 4902, 4901}},
    {"en pos de", {4373, 4901, 4901}},
    {"en realidad", {4380, 4902}},
    {"en resumen", {4380, 4902}},
    {"en tanto que", {4383, 4902, 4901}},
    {"en vez de", {4373, 4901, 4901}},
    {"junto a", {4374, 4901}},
    {"luego que", {4383, 4901}},
    {"no obstante", {4380, 4902}},
    {"o bien", {4390, 4902}},
    {"por consiguiente", {4382, 4902}},
    {"por debajo de", {4373, 4902, 4901}},
    {"por delante de", {4373, 4902, 4901}},
    {"por encima", {4342, 4902}},
    {"por encima de", {4373, 4902, 4901}},
    {"por junto a", {4373, 4902, 4901}},
    {"por lo tanto", {4382, 4901, 4902}},
    {"por tanto", {4382, 4902}},
    {"puesto que", {4383, 4901}},
    {"pues que", {4383, 4901}},
    {"siempre que", {4382, 4901}},
    {"sino que", {4380, 4901}},
    {"sin embargo", {4380, 4902}},
    {"si bien", {4382, 4901}},
    {"supuesto que", {4383, 4901}},
    {"s\xA2lo con que", {4382, 4901, 4901}},
    {"tal vez", {4342, 4901}},
    {"tras de", {4374, 4901}},
    {"ya que", {4383, 4901}},
};

// Each string groups the rules that begin with one class, with rules separated by semicolons and
// the match before the sign >. Both sides of a rule must have the same number of classes, because
// WordClassPass pairs the result with the words by position and discards a pass whose length
// changed. The identity rules serve the same end: a class without a row would be dropped and
// shorten the list. Changes may take several repetitions: 4361 4100 becomes 4361 4320, then 4330
// 4320, and the next repetition finds nothing to change.
const char* const kContextRows[] = {
    // identity only
    "4003 > 4003; 4004 > 4004; 4005 > 4005; 4006 > 4006; 4007 > 4007; 4008 > 4008; 4009 > 4009; 4010 > 4010; 4011 > 4011; 4012 > 4012; 4013 > 4013; 4014 > 4014; 4015 > 4015; 4016 > 4016; 4017 > 4017; 4018 > 4018; 4019 > 4019; 4020 > 4020; 4021 > 4021; 4022 > 4022; 4030 > 4030; 4031 > 4031; 4032 > 4032; 4033 > 4033; 4040 > 4040; 4330 > 4330; 4342 > 4342; 4343 > 4343; 4350 > 4350; 4351 > 4351; 4380 > 4380; 4382 > 4382; 4383 > 4383; 4384 > 4384; 4385 > 4385; 4390 > 4390; 4395 > 4395; 4420 > 4420; 4901 > 4901; 4902 > 4902",
    "4100 > 4100; 4100 4100 > 4300 4320; 4100 4110 > 4300 4320; 4100 4120 > 4300 4320; 4100 4130 > 4300 4320; 4100 4150 > 4300 4320; 4100 4170 > 4300 4320; 4100 4190 > 4300 4320; 4100 4210 > 4300 4320; 4100 4300 > 4320 4300; 4100 4310 > 4330 4310; 4100 4311 > 4330 4311; 4100 4320 > 4300 4320",
    "4110 > 4110; 4110 4100 > 4300 4320; 4110 4110 > 4300 4320; 4110 4120 > 4300 4320; 4110 4130 > 4300 4320; 4110 4150 > 4300 4320; 4110 4170 > 4300 4320; 4110 4190 > 4300 4320; 4110 4210 > 4300 4320; 4110 4300 > 4320 4300; 4110 4320 > 4300 4320",
    "4120 > 4120; 4120 4100 > 4300 4320; 4120 4110 > 4300 4320; 4120 4120 > 4300 4320; 4120 4130 > 4300 4320; 4120 4150 > 4300 4320; 4120 4170 > 4300 4320; 4120 4190 > 4300 4320; 4120 4210 > 4300 4320; 4120 4300 > 4320 4300; 4120 4320 > 4300 4320; 4120 4330 > 4320 4330",
    "4130 > 4130; 4130 4100 > 4300 4320; 4130 4110 > 4300 4320; 4130 4120 > 4300 4320; 4130 4130 > 4300 4320; 4130 4150 > 4300 4320; 4130 4170 > 4300 4320; 4130 4190 > 4300 4320; 4130 4210 > 4300 4320; 4130 4300 > 4320 4300; 4130 4320 > 4300 4320",
    "4140 > 4140; 4140 4100 > 4310 4300; 4140 4110 > 4310 4300; 4140 4120 > 4310 4300; 4140 4180 > 4400 4342; 4140 4300 > 4310 4300; 4140 4320 > 4310 4320; 4140 4330 > 4400 4330; 4140 4340 > 4310 4340",
    "4141 > 4141; 4141 4120 4330 > 4311 4300 4330; 4141 4300 > 4311 4300; 4141 4320 > 4311 4320; 4141 4330 > 4410 4330; 4141 4340 > 4311 4340; 4141 4384 > 4311 4384",
    "4150 > 4150; 4150 4100 > 4300 4320; 4150 4110 > 4300 4320; 4150 4120 > 4300 4320; 4150 4130 > 4300 4320; 4150 4150 > 4300 4320; 4150 4170 > 4300 4320; 4150 4190 > 4300 4320; 4150 4210 > 4300 4320; 4150 4300 > 4310 4300; 4150 4320 > 4310 4320; 4150 4330 > 4400 4330",
    "4160 > 4160; 4160 4300 > 4320 4300; 4160 4320 > 4300 4320",
    "4170 > 4170; 4170 4100 > 4300 4320; 4170 4110 > 4300 4320; 4170 4120 > 4300 4320; 4170 4130 > 4300 4320; 4170 4150 > 4300 4320; 4170 4170 > 4300 4320; 4170 4190 > 4300 4320; 4170 4210 > 4300 4320; 4170 4300 > 4320 4300; 4170 4320 > 4300 4320",
    "4180 > 4180; 4180 4300 > 4320 4300; 4180 4320 > 4300 4320",
    "4190 > 4190; 4190 4100 > 4300 4320; 4190 4110 > 4300 4320; 4190 4120 > 4300 4320; 4190 4130 > 4300 4320; 4190 4150 > 4300 4320; 4190 4170 > 4300 4320; 4190 4190 > 4300 4320; 4190 4210 > 4300 4320; 4190 4300 > 4320 4300; 4190 4320 > 4300 4320",
    "4200 > 4200; 4200 4300 > 4320 4300; 4200 4320 > 4300 4320",
    "4210 > 4210; 4210 4100 > 4300 4320; 4210 4110 > 4300 4320; 4210 4120 > 4300 4320; 4210 4130 > 4300 4320; 4210 4150 > 4300 4320; 4210 4170 > 4300 4320; 4210 4190 > 4300 4320; 4210 4210 > 4300 4320; 4210 4300 > 4320 4300; 4210 4320 > 4300 4320",
    "4300 > 4300; 4300 4100 > 4300 4320; 4300 4110 > 4300 4320; 4300 4120 > 4300 4320; 4300 4130 > 4300 4320; 4300 4150 > 4300 4320; 4300 4160 > 4300 4320; 4300 4170 > 4300 4320; 4300 4180 > 4300 4320; 4300 4190 > 4300 4320; 4300 4200 > 4300 4320; 4300 4210 > 4300 4320",
    "4305 > 4305; 4305 4100 > 4305 4330",
    "4310 > 4310; 4310 4100 > 4310 4300; 4310 4120 > 4310 4320; 4310 4190 > 4310 4300; 4310 4330 > 4310 4300; 4310 4350 > 4310 4300; 4310 4351 > 4310 4300",
    "4311 > 4311; 4311 4100 > 4311 4300; 4311 4120 > 4311 4320; 4311 4190 > 4311 4300; 4311 4330 > 4311 4300; 4311 4350 > 4311 4300; 4311 4351 > 4311 4300",
    "4320 > 4320; 4320 4190 > 4320 4300; 4320 4350 > 4320 4300; 4320 4351 > 4320 4300",
    "4340 > 4340; 4340 4100 > 4340 4300; 4340 4190 > 4340 4300; 4340 4350 > 4340 4300; 4340 4351 > 4340 4300",
    "4341 > 4341; 4341 4100 > 4341 4330",
    "4355 > 4355; 4355 4358 > 4355 4902",
    "4356 > 4356; 4356 4358 > 4356 4902",
    "4358 > 4320",
    "4360 > 4330; 4360 4358 > 4330 4902; 4360 4370 4350 > 4330 4901 4902; 4360 4370 4351 > 4330 4901 4902; 4360 4384 4350 > 4330 4901 4902; 4360 4384 4351 > 4330 4901 4902",
    "4361 > 4330; 4361 4100 > 4361 4320; 4361 4110 > 4361 4320; 4361 4120 > 4361 4320; 4361 4130 > 4361 4320; 4361 4140 > 4361 4310; 4361 4141 > 4361 4311; 4361 4150 > 4361 4320; 4361 4160 > 4361 4320; 4361 4170 > 4361 4320; 4361 4180 > 4361 4320; 4361 4190 > 4361 4320; 4361 4200 > 4361 4320; 4361 4210 > 4361 4320",
    "4362 > 4330; 4362 4100 > 4362 4320; 4362 4110 > 4362 4320; 4362 4120 > 4362 4320; 4362 4130 > 4362 4320; 4362 4140 > 4362 4310; 4362 4141 > 4362 4311; 4362 4150 > 4362 4320; 4362 4160 > 4362 4320; 4362 4170 > 4362 4320; 4362 4180 > 4362 4320; 4362 4190 > 4362 4320; 4362 4200 > 4362 4320; 4362 4210 > 4362 4320; 4362 4355 > 4330 4902; 4362 4356 > 4330 4902; 4362 4358 > 4330 4902",
    "4363 > 4330; 4363 4350 > 4330 4902; 4363 4351 > 4330 4902",
    "4364 > 4330; 4364 4350 > 4330 4902; 4364 4351 > 4330 4902; 4364 4370 4350 > 4330 4901 4902; 4364 4370 4351 > 4330 4901 4902",
    "4365 > 4330; 4365 4370 4350 > 4330 4901 4902; 4365 4370 4351 > 4330 4901 4902",
    "4370 > 4370; 4370 4100 > 4370 4300; 4370 4120 > 4370 4320; 4370 4141 > 4370 4311; 4370 4320 4100 > 4370 4320 4300; 4370 4330 > 4370 4300",
    "4371 > 4371; 4371 4100 > 4371 4300; 4371 4120 > 4371 4320; 4371 4141 > 4371 4311; 4371 4320 4100 > 4371 4320 4300",
    "4372 > 4372; 4372 4100 > 4372 4300; 4372 4120 > 4372 4320; 4372 4320 4100 > 4372 4320 4300",
    "4373 > 4373; 4373 4100 > 4373 4300; 4373 4120 > 4373 4320; 4373 4141 > 4373 4311; 4373 4320 4100 > 4373 4320 4300",
    "4374 > 4374; 4374 4100 > 4374 4300; 4374 4120 > 4374 4320; 4374 4141 > 4374 4311; 4374 4320 4100 > 4374 4320 4300",
    "4400 > 4400; 4400 4100 > 4400 4330; 4400 4120 > 4400 4330; 4400 4300 > 4400 4330",
    "4410 > 4410; 4410 4100 > 4410 4330; 4410 4110 > 4410 4330; 4410 4120 > 4410 4330; 4410 4130 > 4410 4330; 4410 4140 > 4410 4330; 4410 4141 > 4410 4410; 4410 4150 > 4410 4330; 4410 4160 > 4410 4330; 4410 4170 > 4410 4330; 4410 4180 > 4410 4330; 4410 4190 > 4410 4330; 4410 4200 > 4410 4330; 4410 4210 > 4410 4330; 4410 4300 > 4410 4330; 4410 4310 > 4410 4330; 4410 4311 > 4410 4330; 4410 4320 > 4410 4330; 4410 4340 > 4410 4330; 4410 4341 > 4410 4330; 4410 4342 > 4410 4330; 4410 4343 > 4410 4330; 4410 4350 > 4410 4330; 4410 4351 > 4410 4330; 4410 4355 > 4410 4330; 4410 4356 > 4410 4330; 4410 4358 > 4410 4330",
};

// Tag names of replay words and their classes, searched in order.
const TagRow kTagClasses[] = {
    {"LS DAT HOU TEL SPL HYP GRP MON UNI", 4000}, {"NB NBC NBO", 4320}, {"FW SYM", 4000},
    {"UH", 4395}, {"BNP", 4310}, {"EMP PNC", 4000}, {"JJ JJR JJS JJV", 4320},
    {"N NN NNM NNF NNSM NNSF", 4300}, {"NP NPN NPF NPSM NPSF", 4305}, {"V VB", 4330},
    {"VBD", 4355}, {"VBG VBN VBNM", 4358}, {"VBNF PR PRP", 4400}, {"PRPS", 4410},
    {"PRPO PRI", 4400}, {"PRP$ RB RBR", 4342}, {"RBS", 4000}, {"RP WDT WP WP$", 4384},
    {"WRB", 4341}, {"PA", 4310}, {"DT", 4000}, {"IMP", 4383}, {"INS", 4390}, {"CC", 4310},
    {"PDT EX", 4000},
};

// Splits a list at whitespace; leading, trailing or repeated blanks give no empty entries, and an
// empty text gives an empty vector. The stream takes its idea of whitespace from the global
// locale, and the lists need one in which the byte \xA0, a letter here, is not a blank, as in the
// classic C locale.
std::vector<std::string> Words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Appends the word's bytes as codes, one per letter, without brackets; the callers add those,
// because whole words and endings need different ones.
void PushLetters(std::vector<int32_t>& codes, const std::string& w) {
    // The unsigned type matters for accented letters: \xA2 has to become 162, whereas a signed
    // char would give -94 and the row would never match the text codes.
    for (unsigned char c : w)
        codes.push_back(c);
}

// Turns the three lists into rows over the codes of the character pass, letters and word brackets.
// Whatever matches, the output must hold exactly one class per word, because CollectWordClasses
// sets entry n of this result beside word n of wordClasses; one class too many or too few would
// shift all the words after it.
std::vector<RuleRow> WordClassRows() {
    std::vector<RuleRow> rows;
    for (const WordList& l : kWholeWords)
        for (const std::string& w : Words(l.words)) {
            RuleRow r;
            // With both brackets in the match the row takes the complete word: al becomes
            // kWordStart 97 108 kWordEnd with the output 4372.
            r.match.push_back(kWordStart);
            PushLetters(r.match, w);
            r.match.push_back(kWordEnd);
            r.output = {l.cls};
            rows.push_back(std::move(r));
        }
    // A unit makes a single row whose match holds several bracketed words and whose output holds
    // as many classes. For tal vez the match is kWordStart, tal, kWordEnd, kWordStart, vez,
    // kWordEnd, and the output is 4342 4901.
    for (const MultiWord& m : kMultiWords) {
        RuleRow r;
        int i = 0;
        for (const std::string& w : Words(m.words)) {
            r.match.push_back(kWordStart);
            PushLetters(r.match, w);
            r.match.push_back(kWordEnd);
            // The index moves on with each word, which keeps the number of classes put out equal
            // to the number of words even though the array has six places.
            r.output.push_back(m.classes[i++]);
        }
        rows.push_back(std::move(r));
    }
    // These rows start in the middle of a word. The codes before the ending have no row of their
    // own and are dropped by the pass, so the word still yields one class.
    for (const WordList& l : kEndings)
        for (const std::string& w : Words(l.words)) {
            RuleRow r;
            PushLetters(r.match, w);
            // The closing bracket ties the letters to the end of the word; without it mente would
            // also match inside a longer word, and the bracket left over would then add a second
            // class, 4300.
            r.match.push_back(kWordEnd);
            r.output = {l.cls};
            rows.push_back(std::move(r));
        }
    // The bracket alone is enough, because the other rows take the closing bracket of the words
    // they match. Without this row a word with an unlisted ending would give no class at all, and
    // the classes of the following words would move up by one.
    rows.push_back({{kWordEnd}, {4300}}); // every word nothing else covers
    return rows;
}

} // namespace

// The rows are built directly and not parsed from the notation, so there is no count of bad rows
// to hand on. Tables() keeps the finished table in a static, which means the lists are split only
// once for it.
RuleTable BuildWordClassTable() {
    // Listed in descending order and in the same code range as the matches: 2003 is the closing
    // word bracket, and the values from 162 down to 98 are letter bytes as PushLetters writes
    // them.
    static constexpr int32_t kThresholds[] = {2003, 2002, 162, 116, 106, 102, 98};
    return BuildTable(WordClassRows(), kThresholds);
}

// The number of rows handed to BuildTable, counted before the table is built. Each call splits all
// the lists again and throws the rows away, so it is not meant for a path that runs per sentence.
int WordClassRowsGiven() {
    return static_cast<int>(WordClassRows().size());
}

// Unlike the word-class table, this one reads and writes the same kind of code, classes on both
// sides. That lets WordClassPass feed the output of one repetition back in as the input of the
// next.
RuleTable BuildContextTable() {
    static constexpr int32_t kThresholds[] = {4361, 4160};
    std::vector<RuleRow> rows;
    int bad = 0;
    // Rows are appended to the vector, and the count of bad ones travels with them into
    // BuildTable.
    ParseRules(kContextRows, Side::Letters, Side::Letters, &rows, &bad);
    return BuildTable(std::move(rows), kThresholds, bad);
}

// Looks a tag name up by plain search; the first row that holds the exact name decides. A null
// name, an empty one and an unknown one all give kClassNone. No row holds the class 0, the value
// for which AddMarkedText puts 201 and 202 around a word instead of recording a class.
int32_t TagWordClass(const char* name) {
    if (name == nullptr) return kClassNone;
    for (const TagRow& r : kTagClasses)
        for (const std::string& n : Words(r.names))
            if (n == name) return r.cls;
    // The same value as the rows with 4000, so a caller cannot tell an unknown tag from a listed
    // one without a class of its own. In CollectWordClasses a word with kClassNone takes its class
    // from the word-class table.
    return kClassNone;
}

} // namespace sorb
