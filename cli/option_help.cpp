#include "cli/option_help.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "analysis/stub_engine.h"
#include "base/version.h"

namespace strav {
namespace {

constexpr std::size_t kHelpColumn = 23;  // where the help of an option starts

std::string metavarOf(const OptionRow& row) {
  if (row.kind == ValueKind::choice) return modelNames("|");
  return row.metavar;
}

/// "  --name META" padded to the help's column (or on a line of its own when longer).
std::string optionColumn(const OptionRow& row) {
  std::string column = "  " + std::string(row.name);
  if (row.alias) column += ", " + std::string(row.alias);
  const std::string metavar = metavarOf(row);
  if (!metavar.empty()) column += " " + metavar;
  if (column.size() + 1 > kHelpColumn) return column + "\n" + std::string(kHelpColumn, ' ');
  return column + std::string(kHelpColumn - column.size(), ' ');
}

/// The lines of `text`, each after the first indented to the help's column.
std::string indented(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\n') out += std::string(kHelpColumn, ' ');
  }
  return out + "\n";
}

/// `text` in lines of at most kHelpWidth characters, broken at blanks.
std::string wrapped(const std::string& text) {
  constexpr std::size_t kHelpWidth = 72;
  std::string out, line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '\n')
      flushWord();
    else
      word += c;
  }
  flushWord();
  return out + line;
}

std::string rowHelp(const OptionRow& row, CommandId command) {
  std::string help = row.help;
  if (row.kind == ValueKind::choice) {
    const char* byDefault = commandSpec(command).defaultModel;
    help +=
        " (default " + (byDefault ? std::string(byDefault) : lineModels().front()->name()) + ")";
  }
  if (row.kind == ValueKind::choice)
    for (const LineModelEntry* model : lineModels())
      help += "\n" + wrapped(model->name() + ": " + model->description());
  return optionColumn(row) + indented(help);
}

std::string words(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& word : list) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

std::string helpText(CommandId command) {
  const CommandSpec& spec = commandSpec(command);
  std::string text = "usage: " + commandName(command) + " " + spec.synopsis + "\n";
  for (const OptionGroup& group : optionTable()) {
    if (!(group.commands & commandBit(command))) continue;
    text += "\n";
    if (*group.title) text += std::string(group.title) + ":\n";
    for (const OptionRow& row : group.rows) text += rowHelp(row, command);
  }
  text += "\n";
  if (command == CommandId::program) {
    text +=
        "strav --version prints the version, strav --help this text.\n"
        "commands (each takes --help and --version):\n";
    for (const CommandSpec& other : commandTable()) {
      if (!*other.word) continue;
      std::string usage = "  " + commandName(other.id) + " ...";
      usage.resize(std::max(usage.size() + 1, kHelpColumn), ' ');
      text += usage + other.summary + "\n";
    }
  }
  return text + spec.notes;
}

std::string bashCompletion() {
  std::string commands, pattern, cases, programCase, choices;
  for (const OptionGroup& group : optionTable())
    for (const OptionRow& row : group.rows)
      if (row.words)
        choices += "  if [[ $prev == " + std::string(row.name) +
                   " ]]; then\n"
                   "    mapfile -t COMPREPLY < <(compgen -W \"" +
                   row.words + "\" -- \"$cur\")\n    return\n  fi\n";
  for (const CommandSpec& spec : commandTable()) {
    std::vector<std::string> options, files, values;
    for (const OptionRow* row : optionsOf(spec.id)) {
      options.push_back(row->name);
      if (row->alias) options.push_back(row->alias);
      if (row->kind == ValueKind::file)
        files.push_back(row->name);
      else if (row->kind != ValueKind::none && row->kind != ValueKind::choice)
        values.push_back(row->name);
    }
    // The program's own options are the case of no command, the last.
    const std::string entry = "    " + std::string(*spec.word ? spec.word : "*") + ")\n" +
                              "      options=\"" + words(options) + "\"\n" + "      files=\"" +
                              words(files) + "\"\n" + "      values=\"" + words(values) + "\"\n" +
                              "      ;;\n";
    if (*spec.word) {
      commands += (commands.empty() ? "" : " ") + std::string(spec.word);
      pattern += (pattern.empty() ? "" : " | ") + std::string(spec.word);
      cases += entry;
    } else {
      programCase = entry;
    }
  }
  cases += programCase;
  return "# bash completion for strav: its options, its commands and each command's options.\n"
         "# Made from the program's option table (a test keeps the two the same).\n"
         "\n"
         "_strav() {\n"
         "  local cur prev\n"
         "  cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "\n"
         "  # The command is the first word after \"strav\", when it is one of the commands.\n"
         "  local command=\"\"\n"
         "  if ((COMP_CWORD > 1)); then\n"
         "    case ${COMP_WORDS[1]} in\n"
         "      " +
         pattern +
         ") command=${COMP_WORDS[1]} ;;\n"
         "    esac\n"
         "  fi\n"
         "\n"
         "  local options files values\n"
         "  case $command in\n" +
         cases +
         "  esac\n"
         "\n" +
         choices +
         "  if [[ $prev == --model ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"" +
         modelNames(" ") +
         "\" -- \"$cur\")\n"
         "    return\n"
         "  fi\n"
         "  local word\n"
         "  for word in $files; do\n"
         "    if [[ $prev == \"$word\" ]]; then\n"
         "      compopt -o filenames 2>/dev/null\n"
         "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
         "      return\n"
         "    fi\n"
         "  done\n"
         "  for word in $values; do\n"
         "    # A number or a key script follows: nothing to offer.\n"
         "    [[ $prev == \"$word\" ]] && { COMPREPLY=(); return; }\n"
         "  done\n"
         "\n"
         "  # The commands are offered only in the first place.\n"
         "  ((COMP_CWORD == 1)) && options=\"" +
         commands +
         " $options\"\n"
         "  mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
         "}\n"
         "\n"
         "complete -F _strav strav\n";
}

int printHelp(CommandId command) {
  const std::string text = helpText(command);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int printVersion() {
  std::printf("strav %s\n", kStravVersion);
  return 0;
}

}  // namespace strav
