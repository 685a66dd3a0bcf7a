// One keystroke through a field (KeyDown, filter, KeyPress, the box, Change,
// KeyUp) and one focus loss with the check of the entry, for each TypeInput;
// and the same decision asked by a host program (IsAcceptable), which has
// none of the check's effects. Targets: at most 100 ns a keystroke (the whole
// path: box, control, filter, headless container, host events), under 5 us a
// check.

#include <benchmark/benchmark.h>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>

namespace {

using namespace kiv;

struct Field {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("es_ES")};
  FixedClock clock{35846.0};  // 20/02/1998
  Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot;
  HeadlessButton& next;
  KivInput field;

  explicit Field(eTypeInput type)
      : slot(form.AddEdit(u"txtCampo")), next(form.AddButton(u"cmdSiguiente")), field(slot.Box(), slot.Site(), platform) {
    field.UserControl_InitProperties();
    field.PutTypeInput(type);
    field.PutSelectWhenFocus(false);
    if (type == ccInteger || type == ccReal) {
      field.PutMaxNum(Variant::Integer(1000));  // first: a ccInteger field cannot read the default
      field.PutMinNum(Variant::Integer(0));
    }
    if (type == ccDate) {
      field.PutMinDateVar(vvBOY);
      field.PutMaxDateVar(vvEOY);
    }
  }
};

char16_t KeyFor(eTypeInput type) { return type == ccString ? u'a' : u'1'; }

// Each iteration types a character and takes it back with Backspace: two keys.
void BM_Keystroke(benchmark::State& state) {
  const auto type = static_cast<eTypeInput>(state.range(0));
  Field f(type);
  f.form.Focus(f.slot);
  MaskedEditBox& box = f.slot.Box();
  const char16_t ch = KeyFor(type);
  const std::int16_t code = MaskedEditBox::KeyCodeFor(ch);
  // The key must reach the box and the host, and Backspace take it back.
  f.slot.ClearLogs();
  const Text start = box.GetText();
  box.PressKey(code, 0, ch);
  const bool typed = box.GetText() != start && f.slot.Events().size() == 4;  // KeyDown, KeyPress, Change, KeyUp
  box.PressKey(vk::Back, 0, u'\b');
  if (!typed || box.GetText() != start) {
    state.SkipWithError("the key did not go through the field");
    return;
  }
  std::size_t n = 0;
  for (auto _ : state) {
    box.PressKey(code, 0, ch);
    box.PressKey(vk::Back, 0, u'\b');
    if ((++n & 1023U) == 0) f.slot.ClearLogs();
  }
  benchmark::DoNotOptimize(box.GetText());
  state.counters["per_key"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A keystroke at the end of a text field already holding `length`
// characters (no MaxLength): a character typed and taken back with
// Backspace, as a clerk's mistake is. Target: at 10,000 characters at most
// twice the cost at 10 (a key copies none of the text).
void BM_KeystrokeAtLength(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  Field f(ccString);
  f.field.PutMaxLength(0);
  f.field.PutText(Text(length, u'x'));
  f.form.Focus(f.slot);
  MaskedEditBox& box = f.slot.Box();
  box.Select(length, length);
  std::size_t n = 0;
  for (auto _ : state) {
    box.PressKey(vk::Letter('A'), 0, u'a');
    box.PressKey(vk::Back, 0, u'\b');
    if ((++n & 1023U) == 0) f.slot.ClearLogs();
  }
  if (box.TextRef().size() != length) state.SkipWithError("the keys did not go through the field");
  state.counters["per_key"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The field has lost the focus to a button; each iteration runs the handler
// on an entry that passes (numbers and times are written back).
void BM_FocusLossCheck(benchmark::State& state) {
  const auto type = static_cast<eTypeInput>(state.range(0));
  Field f(type);
  f.form.Focus(f.slot);
  switch (type) {
    case ccString: f.form.Type(u"abc"); break;
    case ccInteger: f.form.Type(u"0123"); break;
    case ccReal: f.form.Type(u"12,5"); break;
    case ccDate: f.form.Type(u"120598"); break;
    default: f.form.Type(u"1234"); break;
  }
  f.form.Focus(f.next);
  // A refused entry would bring the focus back, and every later focus loss
  // would then skip the check: the logs are looked at before each clearing.
  const auto refused = [&f] { return f.form.Active() != &f.next || !f.slot.MessageBoxes().empty(); };
  if (refused()) {
    state.SkipWithError("the entry was refused");
    return;
  }
  std::size_t n = 0;
  for (auto _ : state) {
    f.field.MaskEd_LostFocus();
    if ((++n & 1023U) == 0) {
      if (refused()) {
        state.SkipWithError("the entry was refused");
        break;
      }
      f.slot.ClearLogs();
    }
  }
  benchmark::DoNotOptimize(f.slot.Box().GetText());
}

// A host program asks whether the typed entry would pass, while the field
// still has the focus: no write, no notification, nothing to clear.
void BM_IsAcceptable(benchmark::State& state) {
  const auto type = static_cast<eTypeInput>(state.range(0));
  Field f(type);
  f.form.Focus(f.slot);
  switch (type) {
    case ccString: f.form.Type(u"abc"); break;
    case ccInteger: f.form.Type(u"0123"); break;
    case ccReal: f.form.Type(u"12,5"); break;
    case ccDate: f.form.Type(u"120598"); break;
    default: f.form.Type(u"1234"); break;
  }
  f.slot.ClearLogs();
  if (!f.field.IsAcceptable()) {
    state.SkipWithError("the entry is not acceptable");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(f.field.IsAcceptable());
  if (!f.slot.Notifications().empty() || !f.slot.Events().empty()) state.SkipWithError("IsAcceptable left a trace");
}

void Types(benchmark::internal::Benchmark* b) {
  b->ArgName("TypeInput");
  for (int t = ccString; t <= ccTime; ++t) b->Arg(t);
}

BENCHMARK(BM_Keystroke)->Apply(Types);
BENCHMARK(BM_KeystrokeAtLength)->ArgName("length")->Arg(10)->Arg(10'000);
BENCHMARK(BM_FocusLossCheck)->Apply(Types);
BENCHMARK(BM_IsAcceptable)->Apply(Types);

}  // namespace
