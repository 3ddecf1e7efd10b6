// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Czech alphabetical order (ch after h, č after c, ř after r, ...), as
// ICU's Czech collator defines it.

#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace find {

class CzechCollation {
 public:
  // Ready() tells whether ICU has the Czech rules; without them no key is made.
  CzechCollation();
  ~CzechCollation();
  CzechCollation(const CzechCollation&) = delete;
  CzechCollation& operator=(const CzechCollation&) = delete;

  // Bytes that compare (as unsigned bytes, shorter first on a common
  // start) in the Czech order of the UTF-8 texts they were made from.
  std::string SortKey(std::string_view utf8) const;
  bool Ready() const { return collator_ != nullptr; }

 private:
  std::unique_ptr<icu::Collator> collator_;
};

}  // namespace find
