// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One rymbar-find query run to a stream: the result page, every entry,
// the rhyming forms in a format, or the dumped keys, exactly as the
// program prints them. The program, the web server and the tests all run
// their queries here.

#include <ostream>
#include <string>
#include <vector>

#include "find/find_command.hpp"
#include "find/find_data.hpp"

namespace find {

class FormSink;
class FormReceiver;

// Writes what the command prints on standard output; the exit code (0, or
// 2 with a one-line reason in error). Changes no file.
int RunFind(const FindCommand& command, const FindData& data, std::ostream& out, std::string& error);

// The search of a format of forms: for the typed word and, with the
// letters from its rhyme vowel, for its other spellings that sound the
// same (i and y, a last consonant's voicing pair, h and ch, the j after
// i), each from its own letters. Stops when the receiver is done.
void ScanForForms(const FindCommand& command, const FindData& data, FormSink& sink, const FormReceiver& receiver);

// rymbar-find whole: the arguments after the program's name, what it
// prints on standard output and on standard error; its exit code.
int RunFindProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace find
