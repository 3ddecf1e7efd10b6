// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/part_of_speech.hpp"

#include <unordered_map>

#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

// Words that the dictionary lists without flags, each form an entry of its
// own, by part of speech: "lemma:form,form" groups the forms of one word
// (so that they share its WordId), a word alone is its own.
constexpr std::string_view kPronouns =
    "já:mě,mne,mi,mně,mnou ty:tě,tebe,ti,tobě,tebou "
    "on:ho,jeho,jej,jemu,mu,něho,němu,něm,jím,ním,něj,jej,ň ona:ji,jí,ní,ni ono "
    "oni:jich,jim,nich,nim,nimi,jimi,ně ony my:nás,nám,námi vy:vás,vám,vámi se:sebe,si,sobě,sebou "
    "můj:mého,mému,mém,mým,mých,mými,mou,moji,mojí,moje,mé,má,mí,mí,mými "
    "tvůj:tvého,tvému,tvém,tvým,tvých,tvými,tvou,tvoji,tvojí,tvoje,tvé,tvá,tví "
    "svůj:svého,svému,svém,svým,svých,svými,svou,svoji,svojí,svoje,své,svá,sví "
    "náš:našeho,našemu,našem,naším,našich,našim,našimi,naše,naši,naší "
    "váš:vašeho,vašemu,vašem,vaším,vašich,vašim,vašimi,vaše,vaši,vaší "
    "její jejich "
    "ten:toho,tomu,tom,tím,ta,té,tou,to,ti,ty,těch,těm,těmi,tu "
    "tento:tato,toto,tyto,tito,tuto,touto,tohoto,tomuto,tomto,tímto,této,těchto,těmto,těmito "
    "tenhle:tahle,tohle,tyhle,tihle,tuhle "
    "sám:sama,sami,samo,samy,samé,samých,samým,samými,samou,samého,samému,samém "
    "všechen:všichni,všechno,všecko,vše,všeho,všemu,všem,vším,všech,všemi,všechny,všecky,všechna "
    "kdo:koho,komu,kom,kým co:čeho,čemu,čem,čím nikdo:nikoho,nikomu,nikým nic:ničeho,ničemu,ničím "
    "tamten onen který jaký čí někdo něco kdokoli cokoli každý týž tentýž jenž jehož jejíž jejichž jež nějaký "
    "žádný";
// Cardinals, ordinals and words of quantity such as "mnoho" all become Numeral here. A word
// without a colon, such as "sto", is its own lemma.
constexpr std::string_view kNumerals =
    "jeden:jedna,jedno,jednoho,jednomu,jednom,jedním,jedné,jednu,jednou,jedni,jedny,jedněch,jedněm,jedněmi "
    "dva:dvě,dvou,dvěma tři:třech,třem,třemi čtyři:čtyřech,čtyřem,čtyřmi pět:pěti šest:šesti sedm:sedmi "
    "osm:osmi devět:devíti deset:deseti jedenáct dvanáct třináct čtrnáct patnáct šestnáct sedmnáct osmnáct "
    "devatenáct dvacet třicet čtyřicet padesát šedesát sedmdesát osmdesát devadesát sto tisíc milion miliarda "
    "oba:obě,obou,oběma mnoho málo několik kolik tolik půl první druhý třetí čtvrtý pátý šestý sedmý osmý devátý "
    "desátý";
// "se" is listed here too, but stays a pronoun because kPronouns is read first. Variants such as
// "k", "ke" and "ku" stand without a colon, so each is a lemma of its own and they share no
// WordId.
constexpr std::string_view kPrepositions =
    "bez beze blízko během díky do ke k ku kolem kromě krom mezi mimo na nad nade o ob od ode okolo pod pode podle "
    "po před přede přes přese při pro proti s se skrz skrze u v ve vedle vůči z ze za zpod zpoza uprostřed místo "
    "vinou pomocí ohledně stran vstříc";
// "jak" is also in kAdverbs and comes out as a conjunction, since this list is read earlier. The
// forms of "by" are not grouped: "bych" and "bys" are separate lemmas.
constexpr std::string_view kConjunctions =
    "a i ani ale avšak však nebo anebo či že aby ač ačkoli ačkoliv když jestli jestliže jakmile protože poněvadž "
    "neboť tedy totiž až než nežli leč jak jako jakož li zda zdali kdežto ať sice pak proto tudíž anžto ježto "
    "jelikož takže pokud dokud kdyby abych abys abychom abyste kdybych kdybys kdybychom kdybyste by bych bys bychom byste";
// "zda" is already taken by kConjunctions, so its place here changes nothing.
constexpr std::string_view kParticles =
    "ano ne nechť kéž ať prý snad asi jen jenom pouze také taky též zrovna právě vždyť copak cožpak zda jo ba "
    "bodejť jistě no ovšem";
// The lists are asked before the flags, so a word named here is an interjection even if its entry
// carries noun flags.
constexpr std::string_view kInterjections =
    "ach ó óh oh ah aha ahoj haló hej hop hup hurá fuj jé juchú au ouvej běda bác bum brr prr pst šup hm hmm "
    "achich ejhle hle nuže inu bim bam bimbam kuk haf mňau kykyryký ťuk cink crr vrr ahojky ohó sakra hele amen ha "
    "sbohem";
// Forms of the commonest irregular verbs.
constexpr std::string_view kVerbs =
    "být:jsem,jsi,je,jsme,jste,jsou,jest,byl,byla,bylo,byli,byly,bude,budu,budeš,budeme,budete,budou,buď,buďte,"
    "budiž,jsa,jsouc,byv "
    "nebýt:nejsem,nejsi,není,nejsme,nejste,nejsou "
    "mít:mám,máš,má,máme,máte,mají,měj,mějte,měl,měla,mělo,měli,měly "
    "muset:musím,musíš,musí,musíme,musíte,musejí,musel,musela,muselo,museli,musely "
    "jít:jdu,jdeš,jde,jdeme,jdete,jdou,šel,šla,šlo,šli,šly,jdi,jděte,pojď,pojďte "
    "říci:říct,řekl,řekla,řeklo,řekli,řekly,řekni,řekněte nech:nechte";
// Order inside a list matters as well: "lidem" stands under both "lidé" and "lid" and goes to
// "lidé", the earlier group. "domů" becomes a form of "dům" here, before kAdverbs can claim it.
constexpr std::string_view kNouns =
    "den:dne,dni,dnem,dny,dnů,dní,dnech,dnům,dnové,dnu "
    "pes:psa,psu,psovi,psem,psi,psů,psům,psy,psech "
    "syn:syna,synu,synovi,synem,synové,synů,synům,syny,synech "
    "dům:domu,domě,domem,domy,domů,domům,domech "
    "člověk:člověka,člověku,člověkem,člověče "
    "lidé:lidí,lidem,lidmi,lidi,lidech lid:lidu,lidem,lide "
    "bůh:boha,bohu,bohem,bože,bohové,bohů,bohům,bohy,bozích "
    "dítě:dítěte,dítěti,dítětem,děti,dětí,dětem,dětmi,dětech "
    "oko:oči,očí,očím,očima,očích ucho:uši,uší,uším,ušima,uších ruka:ruce,rukou,rukám,rukama,rukách "
    "pán:pána,pánu,pánovi,pánem,pane,páni,pánové,pánů,pánům,pány,pánech paní "
    "smrt:smrti,smrtí práce:práci,prací sníh:sněhu,sněhem kůň:koně,koni,koněm,koní,koním,koňmi "
    "kámen:kamene,kamenem,kameni stůl:stolu,stole,stolem,stoly "
    "přítel:přítele,příteli,přítelem,přátelé,přátel,přátelům,přáteli,přátelích "
    "dcera:dcery,dceři,dceru,dcerou,dcero čest:cti,ctí";
// Adverbs that no adjective rule makes.
constexpr std::string_view kAdverbs =
    "dnes zítra včera pozítří předevčírem teď nyní tady tu tam zde sem ven kde kam odkud kudy kdy proč jak tak velmi "
    "hodně moc dost trochu vždy vždycky nikdy někdy často zas zase opět znovu znova hned brzy pozdě dlouho ještě "
    "už již také doma domů venku uvnitř nahoře dole dolů nahoru vpředu vzadu vpravo vlevo spolu dohromady zpátky "
    "zpět pryč daleko občas kdysi stále pořád navždy dokořán potom nakonec zároveň opravdu skoro téměř naopak "
    "spíš spíše raději dřív dříve později předtím potichu nahlas všude třeba přece docela vzhůru naposled "
    "naposledy příliš zcela velice najednou zatím líto dneska zticha pomalu poprvé náhodou stranou možná kdes "
    "jinak tudy málem mnohem někde níž aspoň alespoň dokola dosud kvůli stěží někam odtud odsud loni tehdy prve "
    "takhle takto vpřed napořád vůbec brzo teprve vskutku bohužel nikam jindy jinam jinde zvlášť nelze všudy "
    "nějak míň dovnitř kdesi dokonce";

// What the table stores for a listed word, whether the word heads a group or is one of its forms.
struct Listed {
  PartOfSpeech Pos;
  // The head of the group: "ruka" for the key "ruce", and "ruka" again for the key "ruka".
  std::u32string Lemma;
};

// Splits each list at spaces into groups, each group at the colon into lemma and forms, and the
// forms at commas. Lemma and forms all become keys, so a lookup needs no knowledge of the
// grouping.
std::unordered_map<std::u32string, Listed> BuildListedWords() {
  std::unordered_map<std::u32string, Listed> listed;
  // Earlier lists win: "to" is a pronoun, "ať" a conjunction.
  const std::pair<std::string_view, PartOfSpeech> lists[] = {
      {kPronouns, PartOfSpeech::Pronoun},         {kNumerals, PartOfSpeech::Numeral},
      {kPrepositions, PartOfSpeech::Preposition}, {kConjunctions, PartOfSpeech::Conjunction},
      {kParticles, PartOfSpeech::Particle},       {kInterjections, PartOfSpeech::Interjection},
      {kVerbs, PartOfSpeech::Verb},               {kNouns, PartOfSpeech::Noun},
      {kAdverbs, PartOfSpeech::Adverb},
  };
  // Cuts the first item off rest and returns it. With rest "tři:třech,třem" and ':' it returns
  // "tři" and leaves "třech,třem"; without a separator it returns all of rest and leaves it empty.
  auto next = [](std::string_view& rest, char separator) {
    const std::size_t end = rest.find(separator);
    const std::string_view item = rest.substr(0, end);
    // npos must be handled apart: npos + 1 wraps to 0, nothing would be removed and the loops that
    // wait for an empty rest would not end.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return item;
  };
  for (const auto& [list, pos] : lists) {
    // A copy of the view, because next() shortens what it reads.
    std::string_view groups = list;
    while (!groups.empty()) {
      std::string_view forms = next(groups, ' ');
      // After this, forms holds just the part behind the colon. For a lone word such as "její" it
      // is empty and the inner loop does not run.
      const std::string_view lemma = next(forms, ':');
      const auto lemma32 = platform::Utf8ToUtf32(lemma);
      // A lemma that cannot be converted drops its whole group, as the forms would have no word to
      // point to.
      if (!lemma32) continue;
      // try_emplace leaves an existing key alone, which is what makes the earlier place win. "ty"
      // heads its own group first, so the later group of "ten", which also lists "ty", does not
      // take it over.
      listed.try_emplace(*lemma32, Listed{pos, *lemma32});
      while (!forms.empty())
        if (const auto form = platform::Utf8ToUtf32(next(forms, ','))) listed.try_emplace(*form, Listed{pos, *lemma32});
    }
  }
  return listed;
}

// Finds a word by its exact code points, so case counts. The table is built at the first call and
// not changed afterwards, so the returned pointer stays good for later calls; null means the word
// is in no list.
const Listed* ListedWord(std::u32string_view word) {
  static const std::unordered_map<std::u32string, Listed> listed = BuildListedWords();
  const auto it = listed.find(std::u32string(word));
  return it == listed.end() ? nullptr : &it->second;
}

// True when the two sets share at least one flag, each character being one flag. An entry without
// flags gives false.
bool Has(std::u32string_view flags, std::u32string_view any) {
  return flags.find_first_of(any) != std::u32string_view::npos;
}

// The length is compared first because the subtraction would wrap for a text shorter than the
// ending. A text equal to the ending counts as ending with it.
bool EndsWith(std::u32string_view text, std::u32string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Flags of the conjugation, the passive participle, the transgressives and
// the past participle.
constexpr std::u32string_view kVerbFlags = U"AJTBOX";
// Adjective declension and the comparative.
constexpr std::u32string_view kAdjectiveFlags = U"YWEy";
// Noun declensions; K is the declension of Kuře as well as the -ost nouns
// of adjectives, so it decides by the word's end.
constexpr std::u32string_view kNounFlags = U"PIVUDHLSQZMíé";

}  // namespace

// The tests run from the surest to the weakest and the first that fits decides: the lists, verb
// flags, a lone I, adjective signs, noun flags, then the word's shape. Moving one changes the
// result for words with mixed flags: "AK" gives Verb only because verbs are tested before nouns.
PartOfSpeech EntryPartOfSpeech(std::u32string_view word, std::u32string_view flags) {
  if (const Listed* listed = ListedWord(word)) return listed->Pos;
  if (Has(flags, kVerbFlags)) return PartOfSpeech::Verb;
  // I is the animate plural of nouns, which always have a singular flag
  // too, and the infinitive in -ti of verbs listed without conjugation
  // (musit, muset).
  if (Has(flags, U"I") && !Has(flags, U"PVUDHLSQZMK") && EndsWith(word, U"t")) return PartOfSpeech::Verb;
  // K, R and C do not prove an adjective alone, so they count only with one of these endings. K on
  // a word in -ý gives Adjective, while K on "kuře" passes on to the noun test.
  const bool adjectiveEnd = EndsWith(word, U"ý") || EndsWith(word, U"í");
  if (Has(flags, kAdjectiveFlags) || (adjectiveEnd && Has(flags, U"KRC"))) return PartOfSpeech::Adjective;
  // K is asked for separately because kNounFlags leaves it out. The adjectives that carry it have
  // returned by now, so what remains is a noun.
  if (Has(flags, kNounFlags) || Has(flags, U"K")) return PartOfSpeech::Noun;
  // No declension or conjugation: numerals by their shape, else unknown.
  if (EndsWith(word, U"krát") || EndsWith(word, U"kráte") || EndsWith(word, U"ero")) return PartOfSpeech::Numeral;
  // Unknown has effects later: FactsOfEntryRecords makes no claims for such an entry, and
  // CollectWordFacts ranks its records behind those with a known part of speech.
  return PartOfSpeech::Unknown;
}

// Starts from the entry's part of speech and changes it only where the suffix flag shows that the
// rule makes a different kind of word. The caller compares the result with the entry's to see
// whether the form belongs to a derived word.
PartOfSpeech FormPartOfSpeech(PartOfSpeech entry, const FormOrigin& origin) {
  // Y is looked for in two places: among the flags the first suffix allows to follow, and as the
  // second suffix already applied. Testing one alone would give forms of the same adjective
  // different parts of speech.
  const bool declined = origin.SuffixContinuation.find(U'Y') != std::u32string::npos || origin.Second == U'Y';
  switch (entry) {
    case PartOfSpeech::Verb:
      // Participles declined as adjectives: volající, volavší.
      if (origin.Suffix == U'X' && declined) return PartOfSpeech::Adjective;
      // This includes forms made by X that have no Y: they stay with the verb.
      return PartOfSpeech::Verb;
    case PartOfSpeech::Adjective:
      if (origin.Suffix == U'K') return PartOfSpeech::Noun;  // šťastnost
      if (origin.Suffix == U'R') return PartOfSpeech::Adverb;  // šťastně
      // The flag y alone is not enough, since the comparative adjective is declined by it too.
      // Only an added text ending in -eji or -ěji makes an adverb; "šťastnější" stays an
      // adjective.
      if (origin.Suffix == U'y' && (EndsWith(origin.SuffixAdd, U"eji") || EndsWith(origin.SuffixAdd, U"ěji")))
        return PartOfSpeech::Adverb;  // šťastněji
      return PartOfSpeech::Adjective;
    case PartOfSpeech::Noun:
      // Possessives: otcův, otcova.
      if ((origin.Suffix == U'P' || origin.Suffix == U'U') && declined) return PartOfSpeech::Adjective;
      // P and U also make ordinary case forms, so without Y the form is still the noun.
      return PartOfSpeech::Noun;
    default:
      // The closed classes and Unknown pass through unchanged, whatever the suffix.
      return entry;
  }
}

// Listed forms lead to the head of their group, so "dne" gives "den". An unlisted word is returned
// as it is, even if it is an inflected form.
std::u32string EntryLemma(std::u32string_view word) {
  const Listed* listed = ListedWord(word);
  return listed ? listed->Lemma : std::u32string(word);
}

// Whole prefixes are compared on purpose: "nej" begins with "ne", so a test of the first letters
// would take every superlative for a negated word.
bool IsNegated(const FormOrigin& origin) { return origin.PrefixAdd == U"ne" || origin.PrefixAdd == U"nejne"; }

}  // namespace dictionary::importer
