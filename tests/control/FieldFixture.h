#pragma once
// A KivInput field on a headless form, with a pinned locale and clock, and a
// button after it in tab order to take the focus. The container's logs start
// empty after the creation defaults.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <kivinput/control/KivInput.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::testing {

inline const RegionalSettings& Spain() {
  static const RegionalSettings rs = RegionalSettings::ForLocale("es_ES");
  return rs;
}
inline const RegionalSettings& UnitedStates() {
  static const RegionalSettings rs = RegionalSettings::ForLocale("en_US");
  return rs;
}

using Names = std::vector<Text>;
using Events = std::vector<RaisedEvent>;

// An edit box that passes everything to a real one, except the operations a
// test tells it to refuse.
class RefusingBox final : public IEditBox {
 public:
  explicit RefusingBox(MaskedEditBox& inner) : inner_(inner) {}

  // A put of Text (or of Mask) that `refuse` returns true for fails with
  // InvalidPropertyValue and changes nothing.
  std::function<bool(const Text&)> refuseText;
  std::function<bool(const Text&)> refuseMask;
  bool refuseClipText = false;

  void SetEventSink(IEditBoxEvents* sink) override { inner_.SetEventSink(sink); }
  Text GetText() override { return inner_.GetText(); }
  const Text& TextRef() const override { return inner_.TextRef(); }
  void PutText(const Text& t) override {
    if (refuseText && refuseText(t)) Raise(ErrorCode::InvalidPropertyValue, "text refused");
    inner_.PutText(t);
  }
  Text GetMask() override { return inner_.GetMask(); }
  bool Fits(const Text& t) const override { return !(refuseText && refuseText(t)) && inner_.Fits(t); }
  // The inner box's check only: `refuseText` stands for a refusal the check
  // does not foresee.
  void CheckUnmaskedText(const Text& t) const override { inner_.CheckUnmaskedText(t); }
  void PutMask(const Text& m) override {
    if (refuseMask && refuseMask(m)) Raise(ErrorCode::InvalidPropertyValue, "mask refused");
    inner_.PutMask(m);
  }
  Text GetClipText() override {
    if (refuseClipText) Raise(ErrorCode::AutomationError, "ClipText unreadable");
    return inner_.GetClipText();
  }
  std::int32_t GetSelStart() override { return inner_.GetSelStart(); }
  void PutSelStart(std::int32_t v) override { inner_.PutSelStart(v); }
  std::int32_t GetSelLength() override { return inner_.GetSelLength(); }
  void PutSelLength(std::int32_t v) override { inner_.PutSelLength(v); }
  Text GetSelText() override { return inner_.GetSelText(); }
  void PutSelText(const Text& v) override { inner_.PutSelText(v); }
  std::int16_t GetMaxLength() override { return inner_.GetMaxLength(); }
  void PutMaxLength(std::int16_t v) override { inner_.PutMaxLength(v); }
  std::int32_t GetMousePointer() override { return inner_.GetMousePointer(); }
  void PutMousePointer(std::int32_t v) override { inner_.PutMousePointer(v); }
  OleColor GetBackColor() override { return inner_.GetBackColor(); }
  void PutBackColor(OleColor v) override { inner_.PutBackColor(v); }
  OleColor GetForeColor() override { return inner_.GetForeColor(); }
  void PutForeColor(OleColor v) override { inner_.PutForeColor(v); }
  FontRef GetFont() override { return inner_.GetFont(); }
  void PutRefFont(FontRef f) override { inner_.PutRefFont(std::move(f)); }
  bool GetEnabled() override { return inner_.GetEnabled(); }
  void PutEnabled(bool v) override { inner_.PutEnabled(v); }
  float GetLeft() override { return inner_.GetLeft(); }
  void PutLeft(float v) override { inner_.PutLeft(v); }
  float GetTop() override { return inner_.GetTop(); }
  void PutTop(float v) override { inner_.PutTop(v); }
  float GetWidth() override { return inner_.GetWidth(); }
  void PutWidth(float v) override { inner_.PutWidth(v); }
  float GetHeight() override { return inner_.GetHeight(); }
  void PutHeight(float v) override { inner_.PutHeight(v); }
  void SetFocus() override { inner_.SetFocus(); }
  void BeginOperation() override { inner_.BeginOperation(); }
  void EndOperation() noexcept override { inner_.EndOperation(); }

 private:
  MaskedEditBox& inner_;
};

class FieldTest : public ::testing::Test {
 protected:
  FieldTest() : FieldTest(Spain()) {}
  explicit FieldTest(const RegionalSettings& rs)
      : locale(rs),
        slot(form.AddEdit(u"txtCampo")),
        next(form.AddButton(u"cmdSiguiente")),
        box(slot.Box()),
        field(box, slot.Site(), platform) {
    field.UserControl_InitProperties();
    slot.onResize = [this] { field.UserControl_Resize(); };
  }

  static double Date(int d, int m, int y) { return oleaut::DateSerial(y, m, d); }

  // Sets up a field through its properties, then forgets what that logged.
  void Configure(const std::function<void(KivInput&)>& configure) {
    configure(field);
    slot.ClearLogs();
  }

  // The user types into the focused field.
  void Type(TextView keys) {
    if (form.Active() != &slot) form.Focus(slot);
    form.Type(keys);
  }

  // Only the events of one kind, in order.
  Events EventsOf(HostEvent kind) const {
    Events out;
    for (const RaisedEvent& e : slot.Events()) {
      if (e.event == kind) out.push_back(e);
    }
    return out;
  }

  FixedLocaleProvider locale;
  FixedClock clock{oleaut::DateSerial(1998, 2, 20)};
  Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot;
  HeadlessButton& next;
  MaskedEditBox& box;
  KivInput field;
};

// A field whose box is a RefusingBox over its slot's box, with a button after
// it in tab order; the clock stands at serial 0.
class RefusingFieldTest : public ::testing::Test {
 protected:
  RefusingFieldTest()
      : slot(form.AddEdit(u"txtCampo")), next(form.AddButton(u"cmdSiguiente")), field(box, slot.Site(), platform) {
    field.UserControl_InitProperties();
  }
  FixedLocaleProvider locale{Spain()};
  FixedClock clock{0};
  Platform platform{&locale, &clock};
  FormRuntime form;
  HeadlessEditSlot& slot;
  HeadlessButton& next;
  RefusingBox box{slot.Box()};
  KivInput field;
};

// Builds a number Variant from a C++ value for table rows.
inline Variant Int(std::int16_t v) { return Variant::Integer(v); }
inline Variant Dbl(double v) { return Variant::Double(v); }
inline Variant NoValue() { return Variant(Text()); }

// Runs `call`, which must fail with `code`.
inline void ExpectFailure(const std::function<void()>& call, ErrorCode code, const char* what) {
  try {
    call();
    ADD_FAILURE() << what << ": no failure";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), code) << what << ": " << e.what();
  }
}

}  // namespace kiv::testing
