#include "control/app.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/fault.h"
#include "calc/stub_state.h"
#include "screen/cell_prints.h"
#include "console/console.h"
#include "control/command_loop.h"
#include "control/evaluation.h"
#include "control/settings_file.h"
#include "control/settings_store.h"
#include "control/start_check.h"

namespace strav {
namespace {

/// Where the run goes on after start-up, a finished stage or a fault.
enum class Stage {
  kDrawScreen,   ///< graphics mode set, the main screen redrawn and evaluated
  kGiveBack,     ///< a command faulted: the record as it stood before it, then as kDrawScreen
  kRecover,      ///< the recovery path: the eight defaults, then as kDrawScreen
  kShowFault,    ///< the fault's message shown until the next key, then the loop
  kCommandLoop,  ///< waiting for commands
};

/// A message on the prompt line in the prompt colour; the colour in force is 7 again after it.
void showMessage(Console& console, const std::string& message) {
  console.setColour(screen_map::kHighlightColour);
  printAt(console, screen_map::kPromptLine, message);
  console.setColour(screen_map::kTextColour);
}

Stage readSettings(StubState& s, SettingsStore& settings) {
  try {
    settings.load(s);
  } catch (const Fault&) {
    return Stage::kRecover;
  }
  giveBackEnteredValue(s);
  return Stage::kDrawScreen;
}

/// True while the prompt line still shows `message` as showMessage printed it.
bool promptLineShows(const Console& console, std::string_view message) {
  const screen_map::Position at = screen_map::kPromptLine;
  if (at.column - 1 + static_cast<int>(message.size()) > kTextColumns) return false;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const Cell& cell = console.page().cell(at.row, at.column + static_cast<int>(i));
    if (cell.character != static_cast<std::uint8_t>(message[i]) || cell.graphics) return false;
  }
  return true;
}

/// The one place that decides what each end of a run does.
class RunEnding {
 public:
  RunEnding(Console& console, StubState& s, SettingsStore& settings)
      : console_(console), s_(s), settings_(settings) {}

  /// The outcome of the run for `loopEnd`, or none when the run goes on (a save that failed: its
  /// reason is shown on the prompt line so the user can mend it and try again).
  std::optional<RunOutcome> finish(const LoopEnd& loopEnd) {
    switch (loopEnd.end) {
      case RunEnd::kExitCommand:
        refusedClose_.reset();
        return saveOrGoOn();
      case RunEnd::kCloseRequested:
        // A second close while the reason of the first stands: the user has seen that the
        // settings cannot be saved and closes all the same.
        if (refusedClose_ && promptLineShows(console_, *refusedClose_)) return unsaved();
        refusedClose_.reset();
        // A close at a prompt, on the help pages or on the blanked screen that cannot be
        // answered goes on from the main screen, not from what the command left.
        if (std::optional<RunOutcome> outcome = saveOrGoOn(loopEnd.midCommand)) return outcome;
        refusedClose_ = failedSave_;
        return std::nullopt;
      case RunEnd::kStopSignalled:
        // Asked from outside to stop: saved if it can be; the run ends either way.
        if (std::optional<std::string> failure = save()) {
          failedSave_ = std::move(failure);
          return unsaved();
        }
        return savedOutcome();
      case RunEnd::kInputEnded:
        // The keys ran out after an exit whose save failed: the user's values are lost.
        if (failedSave_) return unsaved();
        return RunOutcome{};
      case RunEnd::kBreakAtPrompt:
        return RunOutcome{};
    }
    return RunOutcome{};
  }

 private:
  /// Saves the settings; the reason when the file cannot be written.
  std::optional<std::string> save() {
    try {
      settings_.save(s_);
      return std::nullopt;
    } catch (const Fault& fault) {
      return std::string(fault.what());
    }
  }

  /// A file that cannot be written keeps the run going with the user's inputs (the recovery path
  /// would reset them, and the next exit would store the defaults over the file); the main
  /// screen is drawn afresh first when asked.
  std::optional<RunOutcome> saveOrGoOn(bool redrawFirst = false) {
    if (std::optional<std::string> failure = save()) {
      if (redrawFirst) redrawMainScreen(console_, s_);
      showMessage(console_, *failure);
      failedSave_ = std::move(failure);
      return std::nullopt;
    }
    return savedOutcome();
  }

  static RunOutcome savedOutcome() { return RunOutcome{0, true, {}}; }

  RunOutcome unsaved() const {
    return RunOutcome{1, false, std::string(kSettingsFileName) + " was not saved: " + *failedSave_};
  }

  Console& console_;
  StubState& s_;
  SettingsStore& settings_;
  std::optional<std::string> failedSave_;    ///< why the last save failed, if one did
  std::optional<std::string> refusedClose_;  ///< the reason shown after a close whose save failed
};

/// The stage after a fault that struck in `stage`, with the message to show (none at start-up:
/// a file that cannot be used gives the defaults without a word, and is kept as the backup).
Stage stageAfterFault(Stage stage, const Fault& fault, std::string& message) {
  switch (stage) {
    case Stage::kCommandLoop:
      // One slip costs no more than the command that made it.
      message = fault.what();
      return Stage::kGiveBack;
    case Stage::kGiveBack:
      // The record before the command faults again: the defaults.
      message = fault.what();
      return Stage::kRecover;
    case Stage::kDrawScreen:
      message.clear();
      return Stage::kRecover;
    case Stage::kRecover:
    case Stage::kShowFault:
      // Taking the recovery path again would only repeat the fault: it is shown instead.
      message = fault.what();
      return Stage::kShowFault;
  }
  return Stage::kShowFault;
}

/// The main screen drawn afresh and evaluated, from a console whose state is reset.
void drawAfresh(Console& console, StubState& s) {
  console.setScreenMode();
  redrawMainScreen(console, s);
}

/// Start-up, the command loop and the recovery path, until the run ends.
RunOutcome run(Console& console, StubState& s, SettingsStore& settings) {
  s.tuningStep = 1.0f;
  Stage stage = readSettings(s, settings);
  std::string faultMessage;
  CommandMemory memory;
  RunEnding ending(console, s, settings);
  for (;;) {
    try {
      switch (stage) {
        case Stage::kGiveBack:
          s = memory.beforeCommand;
          drawAfresh(console, s);
          stage = Stage::kShowFault;
          break;
        case Stage::kRecover:
          setDefaultInputs(s);
          // In resonance mode the redraw's search ends by putting fSaved back into f: the
          // default frequency must be the one it puts back, or f would silently return to the
          // value before the fault while the screen shows the default.
          if (s.mode == OperatingMode::kResonance) s.fSaved = s.f;
          drawAfresh(console, s);
          stage = faultMessage.empty() ? Stage::kCommandLoop : Stage::kShowFault;
          break;
        case Stage::kDrawScreen:
          drawAfresh(console, s);
          stage = Stage::kCommandLoop;
          break;
        case Stage::kShowFault:
          showMessage(console, faultMessage);
          memory.noticeWidth = static_cast<int>(faultMessage.size());
          stage = Stage::kCommandLoop;
          break;
        case Stage::kCommandLoop:
          memory.beforeCommand = s;
          if (std::optional<RunOutcome> outcome =
                  ending.finish(commandLoop(console, s, memory)))
            return *outcome;
          break;
      }
    } catch (const Fault& fault) {
      stage = stageAfterFault(stage, fault, faultMessage);
    }
  }
}

}  // namespace

RunOutcome runStrav(Console& console, SettingsStore& settings, StubState& s) {
  return run(console, s, settings);
}

int runStrav(Console& console) {
  SettingsFile settings;
  StubState s;
  return run(console, s, settings).status;
}

}  // namespace strav
