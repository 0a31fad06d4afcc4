// `strav [--window | --terminal | --headless ...]`: chooses the front-end, runs the program on a
// console over it, and for a headless run writes the requested outputs when the run has ended.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <new>
#include <string>
#include <vector>

#include "base/version.h"
#include "cli/commands.h"
#include "cli/frontend_loader.h"
#include "cli/option_help.h"
#include "cli/option_parser.h"
#include "cli/output_file.h"
#include "cli/user_folder.h"
#include "analysis/state_json.h"
#include "control/app.h"
#include "control/settings_file.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/key_script.h"
#include "console/console.h"
#include "console/page_png.h"
#include "console/text_dump.h"

namespace strav {
namespace {

enum class Display { kChosen, kWindow, kTerminal, kHeadless };

struct ScriptPart {
  bool fromFile = false;
  std::string text;  ///< the keys, or the file's name
};

struct Options {
  bool userFolder = false;
  Display display = Display::kChosen;
  std::vector<ScriptPart> script;
  std::optional<std::string> screenPath, pngPath, statePath;
};

/// Something the command line names that cannot be used (a key script, its file): message, then
/// status 2.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options programOptionsFrom(const ParsedOptions& given) {
  Options options;
  options.userFolder = given.has(OptionId::userFolder);
  const std::pair<OptionId, Display> displays[] = {{OptionId::window, Display::kWindow},
                                                   {OptionId::terminal, Display::kTerminal},
                                                   {OptionId::headless, Display::kHeadless}};
  bool headlessOnly = false;  // an option that only a headless run takes was given
  for (const GivenOption& option : given.given()) {
    const OptionId id = option.row->id;
    for (const auto& [displayOption, display] : displays) {
      if (id != displayOption) continue;
      if (options.display != Display::kChosen && options.display != display)
        throw UsageError(std::string(option.row->name) +
                         " cannot be combined with another front-end");
      options.display = display;
    }
    if (id == OptionId::keys || id == OptionId::keysFile)
      options.script.push_back({id == OptionId::keysFile, option.text});
    headlessOnly |= option.row->kind != ValueKind::none;
  }
  options.screenPath = given.text(OptionId::screen);
  options.pngPath = given.text(OptionId::png);
  options.statePath = given.text(OptionId::stateFile);
  if (headlessOnly && options.display != Display::kHeadless)
    throw UsageError("--keys, --keys-file, --screen, --png and --state need --headless");
  return options;
}

std::vector<Key> readKeyScript(const std::vector<ScriptPart>& parts) {
  try {
    std::string script;
    for (const ScriptPart& part : parts)
      script += part.fromFile ? readKeyScriptFile(part.text) : part.text;
    return parseKeyScript(script);
  } catch (const KeyScriptError& e) {
    throw InputError(e.what());
  }
}

/// Writes `bytes` to `path` ("-": standard output); false with a message on failure.
bool writeOutput(const std::string& path, const std::string& bytes) {
  if (path == "-") {
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                    std::fflush(stdout) == 0;
    if (!ok) std::fprintf(stderr, "strav: standard output: %s\n", std::strerror(errno));
    return ok;
  }
  return writeOutputFile(path, bytes, "strav");
}

/// The program on `console`, whatever the front-end; the display is given back on every way out,
/// and a run that lost the user's settings says why once the display is back.
int runOnConsole(Console& console, StubState& state) {
  RunOutcome outcome;
  {
    struct RestoreOnExit {
      Frontend& frontend;
      ~RestoreOnExit() { frontend.restore(); }
    } restore{console.frontend()};
    SettingsFile settings;
    outcome = runStrav(console, settings, state);
  }
  if (!outcome.unsavedReason.empty())
    std::fprintf(stderr, "strav: %s\n", outcome.unsavedReason.c_str());
  return outcome.status;
}

int runHeadless(const Options& options) {
  // Two files of one name, or the settings file the run keeps: refused before the run.
  std::vector<NamedOutput> outputs;
  if (options.screenPath) outputs.push_back({"--screen", *options.screenPath});
  if (options.pngPath) outputs.push_back({"--png", *options.pngPath});
  if (options.statePath) outputs.push_back({"--state", *options.statePath});
  if (const std::string mistake = outputPathsMistake(outputs); !mistake.empty())
    throw UsageError(mistake);
  HeadlessFrontend frontend(readKeyScript(options.script));
  Console console(frontend);
  // The outputs show how a run ended even when it broke down.
  int status = 0;
  std::optional<std::string> breakdown;
  StubState state;
  try {
    status = runOnConsole(console, state);
  } catch (const std::exception& e) {
    breakdown = e.what();
    status = 1;
  }

  bool written = true;
  if (options.screenPath) written &= writeOutput(*options.screenPath, textDump(console.page()));
  if (options.pngPath) written &= writeOutput(*options.pngPath, pagePngBytes(console.page()));
  if (options.statePath) written &= writeOutput(*options.statePath, stubStateJson(state) + "\n");
  if (breakdown) std::fprintf(stderr, "strav: %s\n", breakdown->c_str());
  // A run that ended well but could not hand over its outputs has failed.
  return !written && status == 0 ? 1 : status;
}

int runInteractive(const FrontendModule& module) {
  std::string error;
  std::unique_ptr<Frontend> frontend(module.create(error));
  if (!frontend) throw std::runtime_error(error);
  Console console(*frontend);
  StubState state;
  return runOnConsole(console, state);
}

/// Moves the run into the user's own folder. The files the command line names stay those
/// of the folder it was typed in.
void enterUserFolder(Options& options) {
  try {
    auto fromHere = [](std::string& path) {
      if (path != "-") path = std::filesystem::absolute(path).string();
    };
    for (ScriptPart& part : options.script)
      if (part.fromFile) fromHere(part.text);
    for (auto* path : {&options.screenPath, &options.pngPath, &options.statePath})
      if (*path) fromHere(**path);
    enterFolder(userFolderPath());
  } catch (const std::runtime_error& e) {
    throw InputError(e.what());
  }
}

/// The module of `kind`, or null after saying on standard error why it cannot be had.
const FrontendModule* frontendModule(FrontendKind kind) {
  std::string problem;
  const FrontendModule* module = loadFrontendModule(kind, problem);
  if (!module) std::fprintf(stderr, "strav: %s\n", problem.c_str());
  return module;
}

/// Whether a display may be reachable at all: without either variable there is none, and the
/// window module (with SDL behind it) need not be loaded to find that out.
bool displayNamed() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool standardStreamsAreTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

/// The front-end chosen when none is named: the window when a display is reachable, else the
/// terminal when there is one. A module that cannot be loaded is passed over in silence here
/// (the other may serve), and named in the message when neither does.
int runChosen() {
  std::string windowProblem, terminalProblem;
  bool refused = false;  // a module stands that may not be used: said even when the other serves
  if (displayNamed()) {
    const FrontendModule* window =
        loadFrontendModule(FrontendKind::kWindow, windowProblem, &refused);
    if (refused) std::fprintf(stderr, "strav: %s\n", windowProblem.c_str());
    if (window && window->reachable()) return runInteractive(*window);
  }
  if (standardStreamsAreTerminal()) {
    const FrontendModule* terminal =
        loadFrontendModule(FrontendKind::kTerminal, terminalProblem, &refused);
    if (refused) std::fprintf(stderr, "strav: %s\n", terminalProblem.c_str());
    if (terminal && terminal->reachable()) return runInteractive(*terminal);
  }
  std::fputs(
      "strav: no display is reachable and standard input and output are not a terminal;\n"
      "use --window, --terminal or --headless (strav --help shows the options)\n",
      stderr);
  for (const std::string* problem : {&windowProblem, &terminalProblem})
    if (!problem->empty()) std::fprintf(stderr, "strav: %s\n", problem->c_str());
  return 2;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
  try {
    const ParsedOptions given = parseOptions(CommandId::program, args);
    if (given.helpAsked) return printHelp(CommandId::program);
    if (given.versionAsked) return printVersion();
    Options options = programOptionsFrom(given);
    if (options.userFolder) enterUserFolder(options);
    switch (options.display) {
      case Display::kHeadless:
        return runHeadless(options);
      case Display::kWindow: {
        const FrontendModule* window = frontendModule(FrontendKind::kWindow);
        if (!window) return 2;
        // Without a display SDL would run the window on its invisible offscreen driver.
        if (!window->reachable()) {
          std::fputs(
              "strav: --window needs a display (an X11 or Wayland session); none is "
              "reachable\n",
              stderr);
          return 2;
        }
        return runInteractive(*window);
      }
      case Display::kTerminal: {
        if (!standardStreamsAreTerminal()) {
          std::fputs("strav: --terminal needs standard input and output to be a terminal\n",
                     stderr);
          return 2;
        }
        const FrontendModule* terminal = frontendModule(FrontendKind::kTerminal);
        if (!terminal) return 2;
        return runInteractive(*terminal);
      }
      case Display::kChosen:
        return runChosen();
    }
  } catch (const UsageError& e) {
    return reportUsageError(commandName(CommandId::program), e);
  } catch (const InputError& e) {
    std::fprintf(stderr, "strav: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    throw;  // main says so
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strav: %s\n", e.what());
    return 1;
  }
  return 2;
}

}  // namespace strav
