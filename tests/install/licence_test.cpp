// SPDX-License-Identifier: GPL-2.0-or-later
// The licence as a user and a redistributor meet it: the licence line of
// every source file, the Debian copyright file against what is installed,
// and the notice that --version prints.

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = RYMBAR_SOURCE_DIR;
const fs::path kPrefix = RYMBAR_TEST_PREFIX;
const std::string kSpdxLine = "SPDX-License-Identifier: GPL-2.0-or-later";

struct Result {
  int exitCode;
  std::string out;
};

Result Shell(const std::string& command) {
  Result run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) run.out.append(chunk, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- the licence line of the sources ---

// Sources and scripts by name: what is compiled, configured or run. Data
// (data/, the fuzz corpora, test fixtures) and prose (*.md, the Debian
// changelog and copyright) carry no licence line of their own.
bool IsSourceOrScript(const std::string& path, const std::string& firstLine) {
  if (path.starts_with("data/") || path.find("_corpus/") != std::string::npos ||
      path.find("/fixture/") != std::string::npos)
    return false;
  if (firstLine.starts_with("#!")) return true;
  for (const char* folder : {"scripts/", "bench/", ".ci/"})
    if (path.starts_with(folder)) return true;
  fs::path name = fs::path(path).filename();
  if (name == "CMakeLists.txt") return true;
  if (name.extension() == ".in") name = name.stem();  // configured: judged by what it becomes
  static const std::set<std::string> kSourceExtensions = {".cpp", ".hpp", ".h", ".cmake", ".bash", ".sh",
                                                          ".py", ".js", ".css", ".html", ".1"};
  return kSourceExtensions.count(name.extension().string()) > 0;
}

// The line stands first, or second after a line that must come first.
bool CarriesSpdxLine(const std::vector<std::string>& head) {
  if (!head.empty() && head[0].find(kSpdxLine) != std::string::npos) return true;
  const bool firstMustStay = !head.empty() && (head[0].starts_with("#!") || head[0].starts_with("<!DOCTYPE") ||
                                               head[0].starts_with("<!doctype"));
  return firstMustStay && head.size() > 1 && head[1].find(kSpdxLine) != std::string::npos;
}

TEST(Licence, SourcesAreToldApartFromData) {
  struct Case {
    const char* path;
    const char* firstLine;
    bool source;
  } cases[] = {
      {"src/find/find_run.cpp", "", true},
      {"src/platform/installation.hpp.in", "", true},
      {"tests/install/CMakeLists.txt", "", true},
      {"packaging/rymbar-find.bash", "", true},
      {"docs/rymbar.1.in", "", true},
      {"scripts/packages/run", "# list", true},
      {"tools/anything", "#!/bin/sh", true},
      {"data/verse.cfg", "", false},
      {"data/SLOVA/a.txt", "", false},
      {"fuzz/platform/cp852_corpus/seed", "#!", false},
      {"tests/dictionary/import/fixture/mini.dic", "", false},
      {"README.md", "", false},
      {"packaging/changelog.in", "", false},
      {"packaging/copyright", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSourceOrScript(c.path, c.firstLine), c.source) << c.path;
  EXPECT_TRUE(CarriesSpdxLine({"// " + kSpdxLine}));
  EXPECT_TRUE(CarriesSpdxLine({"#!/usr/bin/env bash", "# " + kSpdxLine}));
  EXPECT_TRUE(CarriesSpdxLine({"<!DOCTYPE html>", "<!-- " + kSpdxLine + " -->"}));
  EXPECT_FALSE(CarriesSpdxLine({"#pragma once", "// " + kSpdxLine}));
  EXPECT_FALSE(CarriesSpdxLine({"// SPDX-License-Identifier: MIT"}));
  EXPECT_FALSE(CarriesSpdxLine({}));
}

TEST(Licence, EveryTrackedSourceAndScriptCarriesTheSpdxLine) {
  const Result tracked = Shell("git -C '" + kSource.string() + "' ls-files -z 2>/dev/null");
  if (tracked.exitCode != 0) GTEST_SKIP() << "the source tree is not a git checkout";
  std::size_t checked = 0;
  std::istringstream names(tracked.out);
  for (std::string path; std::getline(names, path, '\0');) {
    std::ifstream in(kSource / path, std::ios::binary);
    if (!in) continue;  // removed from the work tree, not yet from the index
    std::vector<std::string> head;
    for (std::string line; head.size() < 2 && std::getline(in, line);) head.push_back(line);
    if (!IsSourceOrScript(path, head.empty() ? "" : head[0])) continue;
    ++checked;
    EXPECT_TRUE(CarriesSpdxLine(head)) << path << " does not start with " << kSpdxLine;
  }
  EXPECT_GT(checked, 100u);
}

// --- the Debian copyright file ---

struct FilesParagraph {
  std::vector<std::string> patterns;
  std::string license;  // the short name
};

struct Copyright {
  std::vector<FilesParagraph> files;
  std::set<std::string> licenseTexts;  // short names whose text the file gives
};

// Paragraphs apart at blank lines; a field goes on in lines that start
// with a space.
Copyright ReadCopyright(const std::string& text) {
  Copyright copyright;
  std::map<std::string, std::string> fields;
  std::string last;
  auto flush = [&] {
    if (fields.count("License")) {
      const std::string& value = fields["License"];
      const std::size_t end = value.find('\n');
      const std::string name = value.substr(0, end);
      if (end != std::string::npos && value.find_first_not_of(" \n.", end) != std::string::npos)
        copyright.licenseTexts.insert(name);
      if (fields.count("Files")) {
        FilesParagraph paragraph{{}, name};
        std::istringstream patterns(fields["Files"]);
        for (std::string pattern; patterns >> pattern;) paragraph.patterns.push_back(pattern);
        copyright.files.push_back(paragraph);
      }
    }
    fields.clear();
  };
  for (const std::string& line : Lines(text)) {
    if (line.empty()) {
      flush();
    } else if (line[0] == ' ' || line[0] == '\t') {
      fields[last] += "\n" + line;
    } else if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
      last = line.substr(0, colon);
      const std::size_t value = line.find_first_not_of(' ', colon + 1);
      fields[last] = value == std::string::npos ? "" : line.substr(value);
    }
  }
  flush();
  return copyright;
}

// The last paragraph that matches rules; "*" and "?" match any characters,
// "/" too. Null when none does, or when only the catch-all "*" does and a
// pattern of the file's own is asked for.
const FilesParagraph* Governing(const Copyright& copyright, const std::string& path, bool ownPattern) {
  const FilesParagraph* found = nullptr;
  for (const FilesParagraph& paragraph : copyright.files)
    for (const std::string& pattern : paragraph.patterns)
      if ((!ownPattern || pattern != "*") && ::fnmatch(pattern.c_str(), path.c_str(), 0) == 0) found = &paragraph;
  return found;
}

TEST(Licence, TheLastMatchingParagraphOfTheCopyrightFileRules) {
  const Copyright copyright = ReadCopyright(
      "Format: x\n\n"
      "Files: *\nCopyright: us\nLicense: GPL-2+\n\n"
      "Files: data/a.txt data/b-*\nCopyright: them\nLicense: MIT\n text\n\n"
      "License: GPL-2+\n text\n");
  ASSERT_EQ(copyright.files.size(), 2u);
  EXPECT_EQ(copyright.licenseTexts, (std::set<std::string>{"GPL-2+", "MIT"}));
  struct Case {
    const char* path;
    bool ownPattern;
    const char* license;  // null: none governs
  } cases[] = {
      {"src/a.cpp", false, "GPL-2+"}, {"data/a.txt", false, "MIT"}, {"data/b-x/y", true, "MIT"},
      {"data/c.txt", true, nullptr},  {"data/a.txt.bak", true, nullptr},
  };
  for (const Case& c : cases) {
    const FilesParagraph* paragraph = Governing(copyright, c.path, c.ownPattern);
    EXPECT_EQ(paragraph ? paragraph->license : "none", c.license ? c.license : "none") << c.path;
  }
}

TEST(Licence, TheCopyrightFileNamesALicenceWithItsTextForEveryInstalledFile) {
  const std::string text = ReadAll(kSource / "packaging/copyright");
  EXPECT_EQ(text.find("not been chosen"), std::string::npos);
  EXPECT_EQ(text.find("not chosen"), std::string::npos);
  const Copyright copyright = ReadCopyright(text);
  for (const FilesParagraph& paragraph : copyright.files)
    EXPECT_TRUE(copyright.licenseTexts.count(paragraph.license)) << "no text for the licence " << paragraph.license;

  // The code and what the build makes of it fall under the catch-all; each
  // shipped data file comes from somewhere and must be named itself, in
  // the data directory and where its licence goes with the documentation.
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kPrefix)) {
    if (entry.is_directory()) continue;
    ++files;
    const fs::path installed = fs::relative(entry.path(), kPrefix);
    std::string source = installed.string();
    const fs::path data = fs::relative(installed, "share/rymbar");
    const fs::path doc = fs::relative(installed, "share/doc/rymbar");
    if (!data.empty() && !data.string().starts_with("..") && fs::exists(kSource / "data" / data))
      source = "data/" + data.string();
    else if (!doc.empty() && !doc.string().starts_with("..") && fs::exists(kSource / "data" / doc))
      source = "data/" + doc.string();
    const bool isData = source.starts_with("data/");
    EXPECT_NE(Governing(copyright, source, isData), nullptr)
        << installed << (isData ? " (" + source + ") is not named by a Files pattern of its own" : " is not covered");
  }
  EXPECT_GT(files, 20u);
}

// --- the notice of every program ---

TEST(Licence, EveryProgramsVersionEndsWithTheLicenceNotice) {
  const std::string notice = "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>\n";
  const std::pair<fs::path, std::string> programs[] = {
      {kPrefix / "bin/rymbar", "rymbar"},
      {kPrefix / "bin/rymbar-find", "rymbar-find"},
      {kPrefix / "bin/rymbar-serve", "rymbar-serve"},
      {kPrefix / "libexec/rymbar/rymbar-import", "rymbar-import"},
      {kPrefix / "libexec/rymbar/rymbar-make-verse-cfg", "rymbar-make-verse-cfg"},
      {fs::path(RYMBAR_BUILD_DIR) / "rymbar-dictionary-figures", "rymbar-dictionary-figures"},
  };
  for (const auto& [path, name] : programs) {
    const Result run = Shell("'" + path.string() + "' --version 2>&1");
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(run.out, name + " " RYMBAR_VERSION "\n" + notice);
  }
}

}  // namespace
