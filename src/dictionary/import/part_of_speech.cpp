// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/part_of_speech.hpp"

#include <unordered_map>

#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

// Words of the closed classes, with the forms that Hunspell lists as
// entries of their own.
constexpr std::string_view kPronouns =
    "já mě mne mi mně mnou ty tě tebe ti tobě tebou on ona ono oni ony ho jeho jej jemu mu něho němu něm jím ním "
    "ji jí ní jich jim nich nim nimi jimi my nás nám námi vy vás vám vámi se sebe si sobě sebou můj tvůj svůj náš "
    "váš jeho její jejich ten tento tenhle tamten onen který jaký čí kdo co nikdo nic někdo něco kdokoli cokoli "
    "každý všechen sám týž tentýž jenž jehož jejíž jejichž jež nějaký žádný tu ta to ti ty toho tomu tom tím té tou "
    "těch těm těmi tato toto tyto tito tuto touto tohoto tomuto tomto tímto této těchto těmto těmito tahle tohle "
    "tyhle tihle čeho čemu čem čím koho komu kom kým mou tvou svou moje tvoje svoje mé tvé své mí tví sví naše vaše "
    "nic ničeho ničemu ničím nikoho nikomu nikým všichni všechno všecko vše všeho všemu všem vším všech všemi";
constexpr std::string_view kNumerals =
    "jeden jedna jedno dva dvě tři čtyři pět šest sedm osm devět deset jedenáct dvanáct třináct čtrnáct patnáct "
    "šestnáct sedmnáct osmnáct devatenáct dvacet třicet čtyřicet padesát šedesát sedmdesát osmdesát devadesát sto "
    "tisíc milion miliarda oba obě dvou třech čtyřech dvěma třem třemi čtyřem čtyřmi pěti šesti sedmi osmi devíti "
    "deseti mnoho málo několik kolik tolik první druhý třetí čtvrtý pátý šestý sedmý osmý devátý desátý";
constexpr std::string_view kPrepositions =
    "bez beze blízko během díky do ke k ku kolem kromě krom mezi mimo na nad nade o ob od ode okolo pod pode podle "
    "po před přede přes přese při pro proti s se skrz skrze u v ve vedle vůči z ze za zpod zpoza uprostřed místo "
    "vinou pomocí ohledně stran";
constexpr std::string_view kConjunctions =
    "a i ani ale avšak však nebo anebo či že aby ač ačkoli ačkoliv když jestli jestliže jakmile protože poněvadž "
    "neboť tedy totiž až než nežli leč jak jako jakož li zda zdali kdežto ať sice pak proto tudíž anžto ježto "
    "jelikož kdyby abych abys abychom abyste kdybych kdybys kdybychom kdybyste by bych bys bychom byste";
constexpr std::string_view kParticles =
    "ano ne nechť kéž ať prý snad asi jen jenom pouze také taky též zrovna právě vždyť copak cožpak zda jo ba "
    "bodejť jistě";
constexpr std::string_view kInterjections =
    "ach ó óh oh ah aha ahoj haló hej hop hup hurá fuj jé juchú au ouvej běda bác bum brr prr pst šup hm hmm "
    "achich ejhle hle nuže inu bim bam bimbam kuk haf mňau kykyryký ťuk cink crr vrr ahojky ohó";
// Forms of být and mít that are entries without flags.
constexpr std::string_view kVerbs =
    "jsem jsi je jsme jste jsou není nejsem nejsi nejsme nejste nejsou byl byla bylo byli byly bude budu budeš "
    "budeme budete budou buď buďte mám máš má máme máte mají";
// Adverbs that no adjective rule makes.
constexpr std::string_view kAdverbs =
    "dnes zítra včera pozítří předevčírem teď nyní tady tu tam zde kde kam odkud kudy kdy proč jak tak velmi hodně "
    "moc málo dost trochu vždy vždycky nikdy někdy často zas zase opět znovu hned brzy pozdě dlouho ještě už již "
    "také doma domů venku uvnitř nahoře dole dolů nahoru vpředu vzadu vpravo vlevo spolu dohromady zpátky zpět "
    "pryč daleko blízko občas kdysi stále pořád navždy dokořán potom pak nakonec zároveň opravdu skoro téměř "
    "naopak spíš spíše raději dřív dříve později předtím potichu nahlas";

std::unordered_map<std::u32string, PartOfSpeech> BuildClosedClasses() {
  std::unordered_map<std::u32string, PartOfSpeech> classes;
  // Earlier lists win: "to" is a pronoun, "ať" a conjunction.
  const std::pair<std::string_view, PartOfSpeech> lists[] = {
      {kPronouns, PartOfSpeech::Pronoun},         {kNumerals, PartOfSpeech::Numeral},
      {kPrepositions, PartOfSpeech::Preposition}, {kConjunctions, PartOfSpeech::Conjunction},
      {kParticles, PartOfSpeech::Particle},       {kInterjections, PartOfSpeech::Interjection},
      {kVerbs, PartOfSpeech::Verb},               {kAdverbs, PartOfSpeech::Adverb},
  };
  for (const auto& [list, pos] : lists) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      const std::string_view word = rest.substr(0, space);
      rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
      if (const auto utf32 = platform::Utf8ToUtf32(word)) classes.emplace(*utf32, pos);
    }
  }
  return classes;
}

bool Has(std::u32string_view flags, std::u32string_view any) {
  return flags.find_first_of(any) != std::u32string_view::npos;
}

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

PartOfSpeech EntryPartOfSpeech(std::u32string_view word, std::u32string_view flags) {
  static const std::unordered_map<std::u32string, PartOfSpeech> closed = BuildClosedClasses();
  if (const auto it = closed.find(std::u32string(word)); it != closed.end()) return it->second;
  if (Has(flags, kVerbFlags)) return PartOfSpeech::Verb;
  const bool adjectiveEnd = EndsWith(word, U"ý") || EndsWith(word, U"í");
  if (Has(flags, kAdjectiveFlags) || (adjectiveEnd && Has(flags, U"KRC"))) return PartOfSpeech::Adjective;
  if (Has(flags, kNounFlags) || Has(flags, U"K")) return PartOfSpeech::Noun;
  // No declension or conjugation: numerals by their shape, else unknown.
  if (EndsWith(word, U"krát") || EndsWith(word, U"kráte") || EndsWith(word, U"ero")) return PartOfSpeech::Numeral;
  return PartOfSpeech::Unknown;
}

PartOfSpeech FormPartOfSpeech(PartOfSpeech entry, const FormOrigin& origin) {
  const bool declined = origin.SuffixContinuation.find(U'Y') != std::u32string::npos || origin.Second == U'Y';
  switch (entry) {
    case PartOfSpeech::Verb:
      // Participles declined as adjectives: volající, volavší.
      if (origin.Suffix == U'X' && declined) return PartOfSpeech::Adjective;
      return PartOfSpeech::Verb;
    case PartOfSpeech::Adjective:
      if (origin.Suffix == U'K') return PartOfSpeech::Noun;  // šťastnost
      if (origin.Suffix == U'R') return PartOfSpeech::Adverb;  // šťastně
      if (origin.Suffix == U'y' && (EndsWith(origin.SuffixAdd, U"eji") || EndsWith(origin.SuffixAdd, U"ěji")))
        return PartOfSpeech::Adverb;  // šťastněji
      return PartOfSpeech::Adjective;
    case PartOfSpeech::Noun:
      // Possessives: otcův, otcova.
      if ((origin.Suffix == U'P' || origin.Suffix == U'U') && declined) return PartOfSpeech::Adjective;
      return PartOfSpeech::Noun;
    default:
      return entry;
  }
}

bool IsNegated(const FormOrigin& origin) { return origin.PrefixAdd == U"ne" || origin.PrefixAdd == U"nejne"; }

}  // namespace dictionary::importer
