#include "control/app.h"

#include <string>

#include "base/fault.h"
#include "calc/stub_state.h"
#include "screen/cell_prints.h"
#include "control/command_loop.h"
#include "control/run_services.h"
#include "console/console.h"

namespace strav {
namespace {

/// Where the run goes on after start-up, a finished stage or a fault.
enum class Stage {
  kDrawScreen,   ///< graphics mode set, the main screen redrawn and evaluated
  kRecover,      ///< the recovery path: the eight defaults, then as kDrawScreen
  kShowFault,    ///< a fault struck while recovering: its message shown, then the loop
  kCommandLoop,  ///< waiting for commands
};

/// The stored kind gets its entered value back, so the first conversion reproduces the
/// termination that was saved.
void giveBackEnteredValue(StubState& s) {
  switch (s.terminationKind) {
    case TerminationKind::kC:
      s.enteredC = s.C2;
      break;
    case TerminationKind::kL:
      s.enteredL = s.L2;
      break;
    case TerminationKind::kX:
      s.enteredX = s.X2;
      break;
    case TerminationKind::kNone:
      break;
  }
}

/// A message on the prompt line in the prompt colour; the colour in force is 7 again after it.
void showMessage(Console& console, const std::string& message) {
  console.setColour(screen_map::kHighlightColour);
  printAt(console, screen_map::kPromptLine, message);
  console.setColour(screen_map::kTextColour);
}

Stage readSettings(StubState& s, RunServices& services) {
  try {
    services.loadSettings(s);
  } catch (const Fault&) {
    return Stage::kRecover;
  }
  giveBackEnteredValue(s);
  return Stage::kDrawScreen;
}

/// Saves the settings; a file that cannot be written keeps the run going with the user's inputs
/// (the recovery path would reset them, and the next exit would store the defaults over the
/// file), and its reason is shown so the user can mend it and exit again.
bool saveForExit(Console& console, const StubState& s, RunServices& services) {
  try {
    services.saveSettings(s);
    return true;
  } catch (const Fault& fault) {
    showMessage(console, fault.what());
    return false;
  }
}

/// Start-up, the command loop and the recovery path; returns only through Console::endProgram
/// or the front-end's ends of the run.
[[noreturn]] void run(Console& console, StubState& s, RunServices& services) {
  s.tuningStep = 1.0f;
  Stage stage = readSettings(s, services);
  std::string faultMessage;
  for (;;) {
    try {
      switch (stage) {
        case Stage::kRecover:
          setDefaultInputs(s);
          // In resonance mode the redraw's search ends by putting fSaved back into f: the
          // default frequency must be the one it puts back, or f would silently return to the
          // value before the fault while the screen shows the default.
          if (s.mode == OperatingMode::kResonance) s.fSaved = s.f;
          [[fallthrough]];
        case Stage::kDrawScreen:
          console.setScreenMode();
          services.redrawMainScreen(console, s);
          stage = Stage::kCommandLoop;
          break;
        case Stage::kShowFault:
          showMessage(console, faultMessage);
          stage = Stage::kCommandLoop;
          break;
        case Stage::kCommandLoop:
          commandLoop(console, s, services);
          if (saveForExit(console, s, services)) console.endProgram(0);
          break;
      }
    } catch (const Fault& fault) {
      // Every fault takes the recovery path, except one that strikes while the recovery path
      // itself redraws and evaluates: taking it again would only repeat the fault.
      faultMessage = fault.what();
      stage = stage == Stage::kRecover ? Stage::kShowFault : Stage::kRecover;
    }
  }
}

}  // namespace

int runStrav(Console& console, RunServices& services) {
  StubState s;
  return runStrav(console, services, s);
}

int runStrav(Console& console, RunServices& services, StubState& s) {
  try {
    run(console, s, services);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const ExitRequested&) {
    // Asked to end from outside (window closed, stop signal): save as the exit command does; a
    // file that cannot be written is left as it was.
    try {
      services.saveSettings(s);
    } catch (const Fault&) {
    }
    return 0;
  } catch (const InputEnded&) {
    return 0;
  }
}

}  // namespace strav
