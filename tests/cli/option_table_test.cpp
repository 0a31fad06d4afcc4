// The option table against what is made of it or written beside it: each command's help, the
// bash completion (packaging/strav.bash-completion is the text the table makes) and the option
// lists of the manual page (packaging/strav.1.in), which name every option of the command and no
// other, with its value.

#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/option_help.h"

namespace strav {
namespace {

std::string readSource(const std::string& path) {
  std::ifstream in(std::string(STRAV_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(OptionTable, EachCommandNamesEachOptionOnce) {
  for (const CommandSpec& command : commandTable()) {
    std::set<std::string> names;
    for (const OptionRow* row : optionsOf(command.id)) {
      EXPECT_TRUE(names.insert(row->name).second) << commandName(command.id) << " " << row->name;
      EXPECT_TRUE(std::string(row->name).starts_with("--"));
      const bool takesNumber = row->kind == ValueKind::real || row->kind == ValueKind::whole ||
                               row->kind == ValueKind::sweep;
      // A number has a range: the model's, or one of its own that is not empty.
      if (takesNumber && !row->range.modelInput) {
        EXPECT_LT(row->range.fixed.low, row->range.fixed.high) << row->name;
      }
      EXPECT_EQ(*row->metavar != '\0',
                row->kind != ValueKind::none && row->kind != ValueKind::choice)
          << row->name;
    }
    EXPECT_TRUE(names.count("--help") && names.count("--version")) << commandName(command.id);
  }
}

TEST(OptionTable, HelpListsEveryOptionWithItsValue) {
  for (const CommandSpec& command : commandTable()) {
    const std::string help = helpText(command.id);
    EXPECT_TRUE(help.starts_with("usage: " + commandName(command.id) + " ")) << help;
    for (const OptionRow* row : optionsOf(command.id)) {
      std::string shown = std::string("  ") + row->name;
      if (row->alias) shown += std::string(", ") + row->alias;
      if (*row->metavar) shown += std::string(" ") + row->metavar;
      EXPECT_NE(help.find(shown + " "), std::string::npos) << shown << " in\n" << help;
    }
  }
  EXPECT_NE(helpText(CommandId::calc).find("  --model " + modelNames("|")), std::string::npos);
}

TEST(OptionTable, TheBashCompletionIsTheOneTheTableMakes) {
  const std::string made = bashCompletion();
  const std::string packaged = readSource("packaging/strav.bash-completion");
  if (made != packaged) {
    std::ofstream("strav.bash-completion", std::ios::binary) << made;
    ADD_FAILURE() << "packaging/strav.bash-completion differs from what the option table makes; "
                     "the table's is in the test's folder (tests/cli/strav.bash-completion of "
                     "the build): copy it over once it is right";
  }
}

/// The options named in the tag lines (the line after .TP) of each part of the manual page:
/// OPTIONS (the program) and each ".SS strav COMMAND".
std::map<std::string, std::map<std::string, std::string>> manualOptions() {
  std::istringstream page(readSource("packaging/strav.1.in"));
  std::map<std::string, std::map<std::string, std::string>> parts;
  std::string part, line;
  bool tag = false;
  const std::regex option("--[A-Za-z0-9][A-Za-z0-9-]*");
  while (std::getline(page, line)) {
    if (line.starts_with(".SH ")) part = line == ".SH OPTIONS" ? "strav" : "";
    if (line.starts_with(".SS strav ")) part = line.substr(4);
    if (line == ".TP") {
      tag = true;
      continue;
    }
    if (tag && !part.empty()) {
      std::string plain;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
        plain += line[i];
      }
      for (auto it = std::sregex_iterator(plain.begin(), plain.end(), option);
           it != std::sregex_iterator(); ++it)
        parts[part][it->str()] = plain.substr(static_cast<std::size_t>(it->position()));
    }
    tag = false;
  }
  return parts;
}

TEST(OptionTable, TheManualListsEveryOptionOfEachCommandAndNoOther) {
  const auto manual = manualOptions();
  for (const CommandSpec& command : commandTable()) {
    const std::string name = commandName(command.id);
    ASSERT_TRUE(manual.count(name)) << name << " has no part in the manual";
    const std::map<std::string, std::string>& listed = manual.at(name);
    std::set<std::string> table;
    for (const OptionRow* row : optionsOf(command.id)) {
      table.insert(row->name);
      const auto found = listed.find(row->name);
      if (found == listed.end()) {
        ADD_FAILURE() << "the manual's " << name << " lacks " << row->name;
        continue;
      }
      // The value's name follows the option in lower case, each part of it ("f1 : f2 : n").
      std::string metavar = row->kind == ValueKind::choice ? modelNames(":") : row->metavar;
      std::transform(metavar.begin(), metavar.end(), metavar.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      for (char& c : metavar)
        if (c == '|') c = ':';
      std::istringstream parts(metavar);
      std::string part;
      while (std::getline(parts, part, ':'))
        EXPECT_NE(found->second.find(part), std::string::npos)
            << name << " " << row->name << ": the manual writes no " << part << " in "
            << found->second;
    }
    for (const auto& [option, tagLine] : listed)
      EXPECT_TRUE(table.count(option)) << "the manual's " << name << " names " << option
                                       << ", which " << name << " does not take";
  }
}

}  // namespace
}  // namespace strav
