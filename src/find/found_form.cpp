// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/found_form.hpp"

#include "dictionary/word_record.hpp"
#include "pages/result_writer.hpp"

namespace find {

std::string ClassName(const FoundForm& form) {
  if (form.Class >= pages::ClassLabels.size()) return {};
  std::string_view label = pages::ClassLabels[form.Class];
  label = label.substr(0, label.find(')'));
  if (!label.empty()) label.remove_prefix(1);
  return std::string(label);
}

std::string_view NearName(rhyme::RhymeKind kind) {
  return kind == rhyme::RhymeKind::None ? "none" : rhyme::RhymeKindName(kind);
}

std::string PatternName(const FoundForm& form) {
  if (form.Class == dictionary::Noun && form.Pattern < 14) return std::string(pages::PatternNames[form.Pattern]);
  if (form.Class == dictionary::Adjective && form.Pattern < 4)
    return std::string(pages::PatternNames[14 + form.Pattern]);
  return {};
}

}  // namespace find
