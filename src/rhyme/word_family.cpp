// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/word_family.hpp"

#include "platform/cp852.hpp"

namespace rhyme {

namespace {

// Longest first where one prefix begins another, so the peeling below
// tries both.
constexpr std::string_view kPrefixes[] = {
    "bez", "do", "mimo", "na", "nad", "nade", "ne", "nej", "o", "ob", "obe", "od", "ode", "po",
    "pod", "pode", "pra", "pro", "proti", "před"_cp, "přede"_cp, "pře"_cp, "při"_cp, "roz", "roze",
    "s", "se", "spolu", "u", "v", "ve", "vy", "vz", "vze", "z", "za", "ze", "znovu",
};

// A front of prefixes, one after another (ne|do|zpívat).
bool IsPrefixChain(std::string_view front) {
  if (front.empty()) return true;
  for (std::string_view prefix : kPrefixes)
    if (front.starts_with(prefix) && IsPrefixChain(front.substr(prefix.size()))) return true;
  return false;
}

// The first parts of compounds that end in a short word (antisvět, půlnoc).
constexpr std::string_view kCompoundFronts[] = {
    "anti", "arci", "auto", "dvoj", "troj", "čtyř"_cp, "půl"_cp, "mega", "mikro", "makro", "maxi", "mini",
    "multi", "super", "ultra", "porno", "proto", "pseudo", "polo", "velko", "malo", "vele", "samo", "kvazi",
    "neo", "post", "hyper", "extra", "sebe",
};

bool IsCompoundFront(std::string_view front) {
  for (std::string_view compound : kCompoundFronts)
    if (front.ends_with(compound) && IsPrefixChain(front.substr(0, front.size() - compound.size()))) return true;
  return false;
}

bool EndsWithAfterFront(std::string_view longer, std::string_view shorter, bool prefixes) {
  if (shorter.size() < 3 || longer.size() <= shorter.size() || !longer.ends_with(shorter)) return false;
  const std::string_view front = longer.substr(0, longer.size() - shorter.size());
  // A lone one-letter prefix before a short word is mostly chance (svět, vět).
  if (front.size() == 1 && shorter.size() < 5) return false;
  // A long word rarely ends in another long one by chance (dvojhvězda).
  if (shorter.size() >= 5 && front.size() >= 2) return true;
  return (prefixes && IsPrefixChain(front)) || IsCompoundFront(front);
}

}  // namespace

bool InFamily(std::string_view word, std::string_view other, bool prefixes) {
  if (word.size() < 3 || other.size() < 3) return false;
  return word == other || EndsWithAfterFront(other, word, prefixes) || EndsWithAfterFront(word, other, prefixes);
}

}  // namespace rhyme
