#pragma once
// The language of the texts a control shows its user. A control asks for
// each text by its Spanish original (the text's msgid, with "%1" and "%2"
// where a value goes) and shows the original when it has no catalogue or the
// catalogue has no translation for it: the Spanish texts are the default, and
// only the host program chooses another language, never the environment.

#include <initializer_list>
#include <optional>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

class KIVINPUT_OLEAUT_EXPORT IMessageCatalogue {
 public:
  virtual ~IMessageCatalogue() = default;
  // The translation of `msgid`, valid while the catalogue lives, or nullopt.
  virtual std::optional<TextView> Find(TextView msgid) const = 0;
};

// `pattern` with "%1".."%9" replaced by values[0]..values[8]; a "%" that is
// not followed by the number of a given value stays as it is.
KIVINPUT_OLEAUT_EXPORT Text FillPlaceholders(TextView pattern, std::initializer_list<TextView> values);

}  // namespace kiv
