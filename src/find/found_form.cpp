// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/found_form.hpp"

#include "dictionary/word_record.hpp"
#include "pages/result_writer.hpp"

namespace find {

// Gives the names under which a form's class, pattern and kind of rhyme are printed.
std::string ClassName(const FoundForm& form) {
  if (form.Class >= pages::ClassLabels.size()) return {};
  std::string_view label = pages::ClassLabels[form.Class];
  // Cuts at the first ')', then drops the opening character: "(abc) x" gives "abc". Without a ')'
  // the whole label is kept until then.
  label = label.substr(0, label.find(')'));
  if (!label.empty()) label.remove_prefix(1);
  return std::string(label);
}

std::string_view NearName(rhyme::RhymeKind kind) {
  return kind == rhyme::RhymeKind::None ? "none" : rhyme::RhymeKindName(kind);
}

std::string PatternName(const FoundForm& form) {
  return std::string(dictionary::PatternName(form.Class, form.Pattern));
}

}  // namespace find
