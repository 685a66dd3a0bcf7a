#pragma once
// What the control asks of the runtime besides its box and container: the
// regional settings in force, the current date and the language of its
// messages. All are injected so that tests and hosts can pin them.

#include <kivinput/platform/oleaut/Clock.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/MessageCatalogue.h>
#include <kivinput/platform/oleaut/RegionalSettings.h>

namespace kiv {

struct KIVINPUT_OLEAUT_EXPORT Platform {
  const ILocaleProvider* locale;
  const IClock* clock;
  // The language of the messages, read at each message; nullptr: Spanish.
  const IMessageCatalogue* messages = nullptr;

  RegionalSettings Settings() const { return locale->Current(); }
  double Today() const { return clock->Today(); }
  // The text to show for `msgid`: its translation, or msgid itself.
  TextView Message(TextView msgid) const {
    if (messages != nullptr) {
      if (const std::optional<TextView> t = messages->Find(msgid)) return *t;
    }
    return msgid;
  }
};

// The process default: the user's environment, the system clock and the
// Spanish messages.
KIVINPUT_OLEAUT_EXPORT const Platform& DefaultPlatform();

}  // namespace kiv
