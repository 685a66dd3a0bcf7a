// Typing into the masked edit engine: 1,000 keys a run, each a full key
// (KeyDown, KeyPress, the entry, Change, KeyUp) to a handler that does what a
// forwarding control does at the least, with and without a view told of each
// key; and pastes, each character typed through KeyPress. Target: under
// 200 ns a key.

#include <benchmark/benchmark.h>

#include <cstdint>

#include <kivinput/platform/maskedit/MaskedEditBox.h>

namespace {

constexpr int kKeys = 1000;

class CountingSink final : public kiv::IEditBoxEvents {
 public:
  void OnChange() override { ++changes; }
  void OnKeyDown(std::int16_t& keyCode, std::int16_t&) override { last = keyCode; }
  void OnKeyPress(std::int16_t& keyAscii) override { last = keyAscii; }
  void OnKeyUp(std::int16_t& keyCode, std::int16_t&) override { last = keyCode; }
  void OnGotFocus() override {}
  void OnLostFocus() override {}
  std::int64_t changes = 0;
  std::int16_t last = 0;
};

class CountingView final : public kiv::IEditObserver {
 public:
  void EditChanged(kiv::EditChanges what) noexcept override { bits += what.Bits(); }
  std::int64_t bits = 0;
};

// A date typed again and again: eight digits, then Home to start over.
void BM_TypingUnderADateMask(benchmark::State& state) {
  kiv::MaskedEditBox box;
  CountingSink sink;
  box.SetEventSink(&sink);
  box.PutMask(u"##/##/####");
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      if (i % 9 == 8) {
        box.PressKey(kiv::vk::Home, 0, 0);
      } else {
        const auto digit = static_cast<char16_t>(u'0' + i % 10);
        box.PressKey(static_cast<std::int16_t>(digit), 0, digit);
      }
    }
    benchmark::DoNotOptimize(box.GetSelStart());
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
  state.counters["ns_per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kKeys), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingUnderADateMask);

// Free text: 1,000 letters appended to an unlimited box, emptied between runs.
void BM_TypingWithoutAMask(benchmark::State& state) {
  kiv::MaskedEditBox box;
  CountingSink sink;
  box.SetEventSink(&sink);
  box.PutMaxLength(0);
  for (auto _ : state) {
    box.PutText(u"");
    for (int i = 0; i < kKeys; ++i) {
      const auto letter = static_cast<char16_t>(u'a' + i % 26);
      box.PressKey(static_cast<std::int16_t>(letter - u'a' + u'A'), 0, letter);
    }
    benchmark::DoNotOptimize(box.GetSelStart());
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
  state.counters["ns_per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kKeys), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingWithoutAMask);

// The same with a view that is told after each key.
void BM_TypingWithoutAMaskToAView(benchmark::State& state) {
  kiv::MaskedEditBox box;
  CountingSink sink;
  CountingView view;
  box.SetEventSink(&sink);
  box.SetObserver(&view);
  box.PutMaxLength(0);
  for (auto _ : state) {
    box.PutText(u"");
    for (int i = 0; i < kKeys; ++i) {
      const auto letter = static_cast<char16_t>(u'a' + i % 26);
      box.PressKey(static_cast<std::int16_t>(letter - u'a' + u'A'), 0, letter);
    }
    benchmark::DoNotOptimize(view.bits);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
  state.counters["ns_per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kKeys), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingWithoutAMaskToAView);

// A date pasted over the whole text of a date field, again and again: one
// undo step and one Change a paste.
void BM_PasteADate(benchmark::State& state) {
  kiv::MaskedEditBox box;
  CountingSink sink;
  box.SetEventSink(&sink);
  box.PutMask(u"##/##/####");
  for (auto _ : state) {
    box.SelectAll();
    box.Paste(state.iterations() % 2 == 0 ? u"12/05/1998" : u"01/01/2000");
    benchmark::DoNotOptimize(box.GetSelStart());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PasteADate);

// Free text within the default MaxLength of 64: once full, keys are refused.
void BM_TypingWithoutAMaskIntoAFullBox(benchmark::State& state) {
  kiv::MaskedEditBox box;
  CountingSink sink;
  box.SetEventSink(&sink);
  for (auto _ : state) {
    box.PutText(u"");
    for (int i = 0; i < kKeys; ++i) box.PressKey(65, 0, u'a');
    benchmark::DoNotOptimize(box.GetSelStart());
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_TypingWithoutAMaskIntoAFullBox);

}  // namespace
