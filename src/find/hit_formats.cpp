// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/hit_formats.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "platform/cp852.hpp"

namespace find {

namespace {

// Writes found forms to a stream as plain words, TSV or JSON, one writer class for each.
// MakeHitWriter picks the class; TSV and JSON put their opening out on construction, Write adds
// one form at a time, and Finish closes the JSON array. Each writer keeps only a reference to the
// stream, which must outlive it.
std::string Shown(std::string_view cp852) { return platform::Cp852ToScreenUtf8(cp852); }

class WordsWriter : public HitWriter {
 public:
  explicit WordsWriter(std::ostream& out) : out_(out) {}
  void Write(const FoundForm& form) override { out_ << Shown(form.Form) << '\n'; }

 private:
  std::ostream& out_;
};

class TsvWriter : public HitWriter {
 public:
  explicit TsvWriter(std::ostream& out) : out_(out) {
    for (std::size_t i = 0; i < std::size(kHitFields); ++i) out_ << (i ? "\t" : "") << kHitFields[i];
    out_ << '\n';
  }
  void Write(const FoundForm& form) override {
    // The header row comes from kHitFields, so the values here must keep that array's order.
    out_ << Shown(form.Form) << '\t' << Shown(form.Word) << '\t' << Shown(ClassName(form)) << '\t'
         << Shown(PatternName(form)) << '\t' << Shown(form.File) << '\t' << Shown(form.Label) << '\t'
         << Shown(form.Matched) << '\t' << form.Syllables << '\t' << form.Rank << '\t' << NearName(form.Kind)
         << '\t' << form.Poets << '\n';
  }

 private:
  std::ostream& out_;
};

// One object a line, so that a long list streams and stays readable.
class JsonWriter : public HitWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) { out_ << '['; }
  void Write(const FoundForm& form) override {
    // An ordered_json keeps keys as inserted, where the plain json type would sort them by name.
    nlohmann::ordered_json object;
    object[kHitFields[0]] = Shown(form.Form);
    object[kHitFields[1]] = Shown(form.Word);
    object[kHitFields[2]] = Shown(ClassName(form));
    object[kHitFields[3]] = Shown(PatternName(form));
    object[kHitFields[4]] = Shown(form.File);
    object[kHitFields[5]] = Shown(form.Label);
    object[kHitFields[6]] = Shown(form.Matched);
    object[kHitFields[7]] = form.Syllables;
    object[kHitFields[8]] = form.Rank;
    object[kHitFields[9]] = NearName(form.Kind);
    object[kHitFields[10]] = form.Poets;
    // The separator goes before each object, so no comma trails the last: two forms give "[",
    // "{...},", "{...}" and "]" on four lines.
    out_ << (first_ ? "\n" : ",\n") << object.dump();
    first_ = false;
  }
  // With no form written, the output is "[]" on one line.
  void Finish() override { out_ << (first_ ? "]\n" : "\n]\n"); }

 private:
  std::ostream& out_;
  bool first_ = true;
};

}  // namespace

std::optional<HitFormat> ParseHitFormat(std::string_view name) {
  if (name == "page") return HitFormat::Page;
  if (name == "words") return HitFormat::Words;
  if (name == "tsv") return HitFormat::Tsv;
  if (name == "json") return HitFormat::Json;
  return std::nullopt;
}

std::unique_ptr<HitWriter> MakeHitWriter(HitFormat format, std::ostream& out) {
  switch (format) {
    case HitFormat::Words: return std::make_unique<WordsWriter>(out);
    case HitFormat::Tsv: return std::make_unique<TsvWriter>(out);
    case HitFormat::Json: return std::make_unique<JsonWriter>(out);
    // Page has no writer here, so the caller gets null and must not ask for it.
    case HitFormat::Page: break;
  }
  return nullptr;
}

}  // namespace find
