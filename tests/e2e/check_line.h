// SPDX-License-Identifier: MIT
// The line of the check that an error location names, found the way the
// README and the man page tell a user to find it: `addr2line -i`, and the
// first line it prints outside src/base/.
//
// Every check is inlined from the helpers in src/base/ (the checked
// arithmetic, the I/O check).  Clang's debug information attributes them to
// the line that uses them ([[gnu::nodebug]]), so there the check's line is
// the first printed; g++ starts the inlined-by chain inside them.  The chain
// goes on past the check's line to the calls that lead to it, so its last
// line is not the check's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "this_build.h"

namespace feastdates::testing {

struct SourceLine {
  std::string file;  // relative to the source tree when it lies in it
  int number;
  std::string text;  // what the line holds in the source tree
};

// The lines of addr2line's answer, in the order printed.
inline std::vector<SourceLine> SourceLines(const std::string& answer) {
  std::vector<SourceLine> lines;
  static const std::regex kLine(R"(([^\n:]+):([0-9]+)[^\n]*\n)");
  const std::string root = std::string(kSourceDir) + "/";
  for (auto it = std::sregex_iterator(answer.begin(), answer.end(), kLine); it != std::sregex_iterator(); ++it) {
    std::string file = (*it)[1].str();
    const int number = std::stoi((*it)[2].str());
    if (file.starts_with(root)) file = file.substr(root.size());
    // A build that maps the source root away names its files relative to it.
    std::ifstream source(file.starts_with("/") ? file : root + file);
    std::string text;
    for (int n = number; n > 0 && std::getline(source, text); --n) {
    }
    lines.push_back({file, number, text});
  }
  return lines;
}

// Whether a file is one of the helpers that every check is inlined from.
inline bool InBase(const std::string& file) { return file.starts_with("src/base/"); }

// The first line of the chain outside src/base/: the check's line.
inline std::optional<SourceLine> CheckLine(const std::vector<SourceLine>& chain) {
  for (const SourceLine& line : chain)
    if (!InBase(line.file)) return line;
  return std::nullopt;
}

// The address that addr2line takes for a location.  An ELF program's
// locations are offsets from its load address, which addr2line takes as they
// are, and so are a WebAssembly module's, offsets in its code section, which
// its DWARF uses as addresses too; a PE image's addresses start at the image
// base its header names.
inline std::string AddressOf(const std::string& location) {
  if (kImage != Image::kPe) return "0x" + location;
  static const std::uint64_t image_base = [] {
    const std::string header = Capture(std::string("'") + kObjdump + "' -p '" + kProgram + "'");
    std::smatch base;
    EXPECT_TRUE(std::regex_search(header, base, std::regex(R"(ImageBase\s+([0-9a-fA-F]+))"))) << header;
    return std::stoull(base[1].str(), nullptr, 16);
  }();
  std::ostringstream address;
  address << std::hex << "0x" << image_base + std::stoull(location, nullptr, 16);
  return address.str();
}

// One instruction of the program's disassembly: its address, and its text as
// objdump writes it (with the options the profile's DISASSEMBLE gives), a
// direct call's target named (demangled) in <...>.
struct Instruction {
  std::uint64_t address;
  std::string text;
};

inline const std::vector<Instruction>& Disassembly() {
  static const std::vector<Instruction> listing = [] {
    std::vector<Instruction> instructions;
    std::istringstream lines(Capture(std::string("'") + kObjdump + "' -d -C --no-show-raw-insn" +
                                     ShellWords(kDisassemble) + " '" + kDebugFile + "'"));
    static const std::regex kInstruction(R"(^ *([0-9a-f]+):\s+(\S.*)$)");
    std::smatch instruction;
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_match(line, instruction, kInstruction))
        instructions.push_back({std::stoull(instruction[1].str(), nullptr, 16), instruction[2].str()});
    }
    return instructions;
  }();
  return listing;
}

// The instruction whose return address a location is, if it is one: the
// location is where an instruction starts, and the call is the instruction
// before it, or where a call's delay slots run before the call's target (the
// profile's DELAY_SLOTS), the one before those.
inline std::optional<Instruction> CallReturningTo(const std::string& location) {
  const std::uint64_t address = std::stoull(AddressOf(location), nullptr, 16);
  const std::vector<Instruction>& listing = Disassembly();
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing[i].address != address) continue;
    if (i < 1 + kDelaySlots) return std::nullopt;
    return listing[i - 1 - kDelaySlots];
  }
  return std::nullopt;
}

// addr2line's inlined-by chain for a location of the program.
inline std::vector<SourceLine> Chain(const std::string& location) {
  return SourceLines(Capture(std::string("'") + kAddr2line + "' -i -e '" + kDebugFile + "' " + AddressOf(location)));
}

// The instruction of a Windows program that ends where a location's
// address is, as the target's objdump -d shows it ("call 140002990
// <_ZN10feastdates4StopEt>"), or "" where none ends there: a location is the
// return address of the check's call of the error stop, less the image base.
inline std::string PeInstructionBefore(const std::string& location) {
  static const std::map<std::uint64_t, std::string> ending = [] {
    std::map<std::uint64_t, std::string> found;
    std::istringstream disassembly(
        Capture(std::string("'") + kObjdump + "' -d --no-show-raw-insn '" + kDebugFile + "'"));
    // "   140001b39:\tcall   140002990 <...>": the address of each
    // instruction; each one ends where the next begins.
    static const std::regex kInstruction(R"(^ *([0-9a-f]+):\t(.*)$)");
    std::uint64_t previous = 0;
    std::string previous_text;
    for (std::string line; std::getline(disassembly, line);) {
      std::smatch instruction;
      if (!std::regex_match(line, instruction, kInstruction)) continue;
      const std::uint64_t at = std::stoull(instruction[1].str(), nullptr, 16);
      if (previous != 0) found[at] = previous_text;
      previous = at;
      previous_text = instruction[2].str();
    }
    return found;
  }();
  const auto found = ending.find(std::stoull(AddressOf(location), nullptr, 16));
  return found != ending.end() ? found->second : "";
}

// The instruction that starts at a code offset of a WebAssembly module, as
// its disassembler shows it ("call 17 <feastdates::StopAtSite(...)>"), or ""
// where none starts there.  wasm-objdump -d names each instruction by its
// offset in the file: the code offset plus the code section's start.
inline std::string WasmInstructionAt(const std::string& location) {
  static const std::vector<std::string> lines = [] {
    const std::string module = std::string("'") + kObjdump + "' ";
    const std::string headers = Capture(module + "-h '" + kDebugFile + "'");
    std::smatch code;
    EXPECT_TRUE(std::regex_search(headers, code, std::regex(R"(Code start=0x([0-9a-f]+))"))) << headers;
    const std::uint64_t start = std::stoull(code[1].str(), nullptr, 16);
    std::vector<std::string> found;
    std::istringstream disassembly(Capture(module + "-d '" + kDebugFile + "'"));
    static const std::regex kInstruction(R"(^ *([0-9a-f]+):[^|]*\| *(.*)$)");
    for (std::string line; std::getline(disassembly, line);) {
      std::smatch instruction;
      if (!std::regex_match(line, instruction, kInstruction)) continue;
      const std::uint64_t at = std::stoull(instruction[1].str(), nullptr, 16);
      if (at < start) continue;
      if (found.size() <= at - start) found.resize(at - start + 1);
      // A long instruction goes on over more lines, with no words of its own.
      if (found[at - start].empty()) found[at - start] = instruction[2].str();
    }
    return found;
  }();
  const std::uint64_t offset = std::stoull(location, nullptr, 16);
  return offset < lines.size() ? lines[offset] : "";
}

}  // namespace feastdates::testing
