#pragma once

// How a mode's progression events name the stage being played: the event (or the level pack), then the stages won in
// it, counted up to ten, so that the reports of a long run stop growing new names.
//
//   analytics.ProgressionEvent(frame::ProgressionStatus::Start, "Ninja", meta::StageStep(event, wins));

#include <string>
#include <string_view>

namespace meta {

std::string StageStep(std::string_view name, int wins);

}  // namespace meta
