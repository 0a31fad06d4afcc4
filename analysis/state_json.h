#pragma once
// The StubState as one JSON object under its own names, for `strav calc --state` and the headless
// front-end's state output (the batch commands' own vocabulary is analysis/batch_json.h).

#include <string>

#include "analysis/screen_record.h"
#include "calc/stub_state.h"

namespace strav {

/// Every field under its own name: reals as the shortest decimals that give the
/// float back exactly, integers plain, texts as JSON strings. No trailing newline.
std::string stubStateJson(const StubState& s);

/// `strav calc --state`: "version", then the record, and after a search "fres" (null, with
/// "reason", when it found no resonance), "walks" and "trials" ([f, X1] of each walk).
std::string screenRecordJson(const ScreenRecordRun& run);

/// A fault of the record's run: {"version", "fault"}.
std::string screenRecordFaultJson(const std::string& reason);

}  // namespace strav
