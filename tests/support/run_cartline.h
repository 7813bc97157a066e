#pragma once
// Runs the real program as a user types it, for the command-line and script tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `PROGRAM ARGS` (a shell command line) with stderr captured through a file in scratch; in the
// folder cwd when one is given (relative file names in the arguments or a script then land there).
inline Outcome RunProgram(const std::filesystem::path& program, const std::string& args,
                          const std::filesystem::path& scratch, const std::filesystem::path& cwd = {}) {
  std::filesystem::path err_file = scratch / "stderr.txt";
  std::string command = "'" + program.string() + "' " + args + " 2>" + err_file.string();
  if (!cwd.empty()) command = "cd '" + cwd.string() + "' && " + command;
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err_file);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  in.close();
  std::filesystem::remove(err_file);
  return run;
}

// The build's own program.
inline Outcome Cartline(const std::string& args, const std::filesystem::path& scratch,
                        const std::filesystem::path& cwd = {}) {
  return RunProgram(CARTLINE_BINARY, args, scratch, cwd);
}

// A suite that runs the program: each test gets a scratch folder of its own (dir_), made before and
// removed after it, where the program's stderr is caught and relative file names land.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("cartline-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The build's program with these arguments, in no particular folder.
  Outcome Cartline(const std::string& args) { return ::Cartline(args, dir_); }

  std::filesystem::path dir_;
};
