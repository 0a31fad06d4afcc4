#pragma once
// The match at f on an impedance Smith chart normalised to z0: the load, the path along the line
// to the stub's place, the stub's move along its circle of constant conductance, and the matched
// point, for each solution.

#include <string>
#include <vector>

#include "analysis/match/stub_match.h"

namespace strav {

/// The chart as an SVG document; `caption` lines name the match below it.
std::string matchSmithSvg(const MatchRequest& request, const MatchResult& result,
                          const std::vector<std::string>& caption);

}  // namespace strav
