// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/czech_collation.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace find {

CzechCollation::CzechCollation() {
  UErrorCode status = U_ZERO_ERROR;
  collator_.reset(icu::Collator::createInstance(icu::Locale("cs", "CZ"), status));
  // Without its data ICU would fall back to the root order silently.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) collator_.reset();
}

CzechCollation::~CzechCollation() = default;

std::string CzechCollation::SortKey(std::string_view utf8) const {
  if (!collator_) return {};
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string key(64, '\0');
  for (;;) {
    const int32_t length =
        collator_->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    // The length counts the closing zero byte, which is kept out of the key.
    if (length <= static_cast<int32_t>(key.size())) {
      key.resize(length > 0 ? length - 1 : 0);
      return key;
    }
    key.resize(length);
  }
}

}  // namespace find
