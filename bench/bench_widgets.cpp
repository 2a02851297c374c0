// The interface widgets that work every frame: a vertical stack of
// collapsible elements re-laid out, a window dragged by the pointer and the
// debug overlay counting frames, alone and as a whole engine frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "shell/debug_text.h"
#include "shell/ui_auto_vertical_grid.h"
#include "shell/ui_auto_vertical_grid_element_size_changer.h"
#include "shell/ui_window_drager.h"

namespace {

constexpr float kFrame = 1.0f / 60;  // s

// A stack of `count` elements, every third one hidden, every element
// collapsible; returns the stack.
UI_AutoVerticalGrid* Stack(int count) {
  engine::GameObject* root = engine::CreateGameObject("Stack");
  auto* grid = root->AddComponent<UI_AutoVerticalGrid>();
  grid->offset = 4;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::CreateGameObject("Row " + std::to_string(i), root->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {400, 40.0f + static_cast<float>(i % 5) * 10};
    auto* changer = go->AddComponent<UI_AutoVerticalGrid_ElementSizeChanger>();
    changer->rectTransform = rect;
    if (i % 3 == 2) go->SetActive(false);
    grid->elements.push_back(rect);
  }
  return grid;
}

void BM_VerticalStack(benchmark::State& state) {
  engine::Engine::Get().Reset();
  UI_AutoVerticalGrid* grid = Stack(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    grid->Update();
    benchmark::DoNotOptimize(grid->elements.back()->anchoredPosition);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_VerticalStack)->Arg(10)->Arg(100);

// One engine frame of an interface: the stack, a window being dragged and
// the overlay, with the pointer moving every frame.
void BM_InterfaceFrame(benchmark::State& state) {
  engine::Engine::Get().Reset();
  Stack(static_cast<int>(state.range(0)));
  engine::GameObject* window = engine::CreateGameObject("Window");
  auto* windowRect = window->AddComponent<engine::RectTransform>();
  auto* drager = engine::CreateGameObject("Handle", window->transform())->AddComponent<UIWindowDrager>();
  drager->windowRectTransform = windowRect;
  engine::CreateGameObject("Debug")->AddComponent<DebugText>();
  engine::Engine::Get().Step(kFrame);
  engine::ui::PointerDown(drager->gameObject());
  float x = 0;
  for (auto _ : state) {
    x += 1;
    engine::Input::SetMousePosition({x, x});
    engine::Engine::Get().Step(kFrame);
  }
  benchmark::DoNotOptimize(window->transform()->localPosition());
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_InterfaceFrame)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
