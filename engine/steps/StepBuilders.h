#pragma once
// Installs the page builder's maker of interview-step pages (step page, validators, wrapped
// cells, summary table). Called by registerStepsSupport; calling again changes nothing.
namespace ld {
void registerStepPageMaker();
}  // namespace ld
