// A stand-in for orvex: at its n-th run it keeps the command file as gm.<n>,
// prints a listing and copies the files of run<n>/ (or, when there is no
// such directory, of run/) into the working directory; where a file hang<n>
// is, run n instead writes its process id to "pid" and waits until it is
// stopped. The user's data file lies in a directory of its own.
#pragma once

#include "frontend/core/base/file_utils.hpp"
#include "tests/support/front_end_files.hpp"

#include <string>
#include <vector>

namespace pelkaro::test {

inline fs::path ImportData(const std::string& name) { return TestData("import/" + name); }

struct StandInEngine {
  TempDir data;    // the user's directory with the data file
  TempDir engine;  // the stand-in engine, its outputs and its log

  // What the engine leaves at run `run` (0: every run without its own).
  void EngineFile(const std::string& name, const std::string& content, int run = 0) {
    const fs::path dir = engine / (run == 0 ? std::string("run") : "run" + std::to_string(run));
    fs::create_directories(dir);
    WriteAll(dir / name, content);
  }
  void EngineFixture(const std::string& fixture, const std::string& name, int run = 0) {
    EngineFile(name, ReadAll(ImportData(fixture)), run);
  }
  // A run that succeeds with the engine file `fixture` as GASPH or TRANSP.
  void Succeeds(const std::string& fixture, const std::string& name, int run = 0) {
    EngineFixture(fixture, name, run);
    EngineFile("RC.dat", " 0\n", run);
    EngineFile("RES.DAT", "listing of the equilibria\n", run);
  }

  // Run `run` of the engine hangs until it is stopped (see above).
  void Hangs(int run) { WriteAll(engine / ("hang" + std::to_string(run)), ""); }
  fs::path PidFile() const { return engine / "pid"; }

  int Runs() const {
    const std::string n = ReadAll(engine / "runs");
    return n.empty() ? 0 : std::stoi(n);
  }
  std::string CommandFile(int run) const { return ReadAll(engine / ("gm." + std::to_string(run))); }

  // Writes the stand-in engine and puts the data file `fixture` in place
  // under the name `name`; returns the data file's path.
  fs::path InstallEngine(const std::string& fixture = "cu-o-cl-small.dat", const std::string& name = "small.dat") {
    const std::string d = engine.path().string();
    WriteScript(
        engine / "orvex",
        "d='" + d +
            "'\n"
            "n=$(( $(cat \"$d/runs\" 2>/dev/null || echo 0) + 1 ))\n"
            "echo $n > \"$d/runs\"\n"
            "cp gm.tmp \"$d/gm.$n\" 2>/dev/null\n"
            "if [ -f \"$d/hang$n\" ]; then echo $$ > \"$d/pid\"; exec sleep 60; fi\n"
            "echo \"listing of run $n\"\n"
            "if [ -d \"$d/run$n\" ]; then cp \"$d/run$n\"/* . ; elif [ -d \"$d/run\" ]; then cp \"$d/run\"/* . ; fi\n");
    fs::copy_file(ImportData(fixture), data / name, fs::copy_options::overwrite_existing);
    return data / name;
  }
  fs::path EngineProgram() const { return engine / "orvex"; }

  static std::vector<std::string> FileLines(const fs::path& p) {
    return readTextLines(p).value_or(std::vector<std::string>{});
  }
};

}  // namespace pelkaro::test
