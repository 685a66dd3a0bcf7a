#pragma once
// One KivInput on a headless form, under pinned regional settings and date.

#include <memory>
#include <optional>

#include <kivinput/control/KivInput.h>
#include <kivinput/persistence/ControlPersistence.h>
#include <kivinput/persistence/MemoryPropertyBag.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Platform.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace kiv::testing {

inline constexpr double k20Feb1998 = 35846.0;

// The value a bag holds under a name; nullopt when the name is absent.
inline std::optional<Variant> Stored(const MemoryPropertyBag& bag, TextView name) {
  const Variant* v = bag.Find(name);
  return v ? std::optional<Variant>(*v) : std::nullopt;
}

struct PinnedPlatform {
  FixedLocaleProvider locale{RegionalSettings::ForLocale("en_US")};
  FixedClock clock{k20Feb1998};
  Platform platform{&locale, &clock};
};

// A field on its own slot; `ambient` is the font its container proposes.
struct FieldOnForm {
  explicit FieldOnForm(const Platform& platform, const Font& ambient = Font(u"Verdana", 9.75, true, false))
      : slot(form.AddEdit(u"txtCampo")) {
    slot.SetAmbientFont(ambient);
    field = std::make_unique<KivInput>(slot.Box(), slot.Site(), platform);
  }
  ~FieldOnForm() { field.reset(); }

  // What the field writes into a fresh bag.
  MemoryPropertyBag Written() {
    MemoryPropertyBag bag;
    UserControl_WriteProperties(*field, bag);
    return bag;
  }

  FormRuntime form;
  HeadlessEditSlot& slot;
  std::unique_ptr<KivInput> field;
};

}  // namespace kiv::testing
