// The focus rules against the coordinator alone, with fake controls; the
// same rows run through the headless form in tests/container.

#include <gtest/gtest.h>

#include "focus/FakeForm.h"
#include "focus/FocusScenarios.h"

namespace kiv::testing_focus {
namespace {

class CoordinatorScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(CoordinatorScenario, LogIsAsExpected) {
  FakeForm form;
  ExpectScenario(form, GetParam());
}

INSTANTIATE_TEST_SUITE_P(FocusRules, CoordinatorScenario, ::testing::ValuesIn(FocusScenarios()), ScenarioName);

}  // namespace
}  // namespace kiv::testing_focus
