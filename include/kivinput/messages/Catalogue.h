#pragma once
// Message catalogues read from .po files: the ones that ship with the control
// (English, French, German and Portuguese, built into the library from
// messages/po/) and any a program loads. A host program chooses one and
// passes it to its fields in their Platform (kivinput/platform/oleaut/Platform.h):
//
//   kiv::Platform platform{&locale, &clock, kiv::messages::BuiltInMessages("fr")};
//   kiv::KivInput field(box, site, platform);   // its refusals now in French
//
// Changing `platform.messages` later changes the language of the next
// message. Nothing here reads the environment.

#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include <kivinput/messages/PoFile.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/MessageCatalogue.h>

namespace kiv::messages {

class KIVINPUT_MESSAGES_EXPORT MessageCatalogue final : public IMessageCatalogue {
 public:
  MessageCatalogue() = default;  // no translations: every text in Spanish

  // The translated entries of a .po text: the header, fuzzy entries and
  // empty msgstrs are left out. A PoError for a text ReadPo refuses and for
  // a translation whose placeholders ("%1".."%9") are not those of its msgid.
  static MessageCatalogue FromPo(std::string_view content, std::string_view file);
  // The same for a file; a PoError naming the file when it cannot be read.
  static MessageCatalogue FromPoFile(const std::filesystem::path& file);

  std::optional<TextView> Find(TextView msgid) const override;
  // The msgids translated, in order.
  std::vector<Text> Msgids() const;

 private:
  std::map<Text, Text, std::less<>> translations_;
};

// The placeholders of a text, "%1".."%9", as their digits in ascending
// order, each once: "Rango %2...%1" gives "12".
KIVINPUT_MESSAGES_EXPORT std::string Placeholders(TextView text);

// The languages that ship: "es" (the Spanish originals, no translation),
// "en", "fr", "de" and "pt".
KIVINPUT_MESSAGES_EXPORT const std::vector<std::string_view>& BuiltInLanguages();

// The catalogue of a language that ships, chosen by its code: "fr", also
// "fr_CA", "fr-FR" or "FR" (letter case and what follows "_", "-" or "."
// are ignored); nullptr for any other. "es" gives an empty catalogue. The
// catalogues live as long as the program.
KIVINPUT_MESSAGES_EXPORT const MessageCatalogue* BuiltInMessages(std::string_view language);

}  // namespace kiv::messages
