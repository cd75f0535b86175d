// The command-line mode of the database tool, for scripts: search the NASA
// coefficient file by elements, write fitted records to a collection, write
// an exact-form data file. Nothing here needs a window toolkit.
//
//   lumbra --elements Fe,Cl --list [--temperature T]
//   lumbra --elements Fe,Cl [--temperature T] --data-file fecl.dat
//   lumbra --elements Fe,Cl --fit 600:1400 --rec fecl.rec [--temperature T]
//   lumbra --corrections
//   lumbra --help
//
// --thermo FILE reads another coefficient file than the installed one. A file
// to be written must not exist yet: the tool never replaces a user's file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumbra {

// Runs the command line `args` (without the program name). Returns the exit
// status: 0 on success, 1 on a failure (a message on `err`), 2 on a usage
// error (the usage on `err`).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of --help.
std::string usageText();

}  // namespace lumbra
