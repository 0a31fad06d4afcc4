// The program around the core: one evaluation pass with its prints and the strip picture, a
// redraw, and one key through the command loop, all on the real console with the scripted
// front-end, which shows nothing.

#include <benchmark/benchmark.h>

#include "calc/stub_state.h"
#include "control/command_loop.h"
#include "control/evaluation.h"
#include "console/console.h"
#include "frontends/headless/headless_frontend.h"

namespace strav {
namespace {

struct ProgramOnConsole {
  explicit ProgramOnConsole(std::int16_t n) : console(frontend) {
    setDefaultInputs(s);
    s.n = n;
    s.terminationKind = TerminationKind::kC;
    s.fringingOn = true;
    console.setScreenMode();
    redrawMainScreen(console, s);
  }
  HeadlessFrontend frontend;  // shows nothing, hands out the keys it is given
  Console console;
  StubState s;
};

void BM_EvaluationPass(benchmark::State& state) {
  ProgramOnConsole program(static_cast<std::int16_t>(state.range(0)));
  for (auto _ : state) {
    evaluateStub(program.console, program.s, EvaluationStart::atPicture);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvaluationPass)->Arg(1)->Arg(8)->Arg(1000)->Arg(32767)->Complexity(benchmark::oN);

void BM_Redraw(benchmark::State& state) {
  ProgramOnConsole program(8);
  for (auto _ : state) {
    redrawMainScreen(program.console, program.s);
  }
}
BENCHMARK(BM_Redraw);

/// One right arrow through the command loop: poll, dispatch, length step, reprint and pass. The
/// F7 after it only ends the loop (the caller of the loop saves, not the loop).
void BM_RightArrowKey(benchmark::State& state) {
  ProgramOnConsole program(static_cast<std::int16_t>(state.range(0)));
  CommandMemory memory;
  for (auto _ : state) {
    program.frontend.type(Key::extended(scan::kRight));
    program.frontend.type(Key::extended(scan::kF7));
    benchmark::DoNotOptimize(commandLoop(program.console, program.s, memory));
  }
}
BENCHMARK(BM_RightArrowKey)->Arg(8)->Arg(32767);

}  // namespace
}  // namespace strav
