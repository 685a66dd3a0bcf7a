// The catalogues that ship: each translates every text of the control, with
// the placeholders of its msgid, and a field given one refuses in that
// language with the same codes; without one, or in Spanish, the texts are the
// Spanish originals byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <kivinput/control/KivInput.h>
#include <kivinput/messages/Catalogue.h>
#include <kivinput/platform/container/FormRuntime.h>
#include <kivinput/platform/oleaut/Conversions.h>
#include "control/validation/Messages.h"
#include "messages/BuiltInPo.h"

namespace kiv::messages {
namespace {

TEST(CatalogueTest, EveryShippedCatalogueTranslatesEveryTextOfTheControlAndNothingElse) {
  std::vector<Text> all(kAll.begin(), kAll.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(BuiltInLanguages(), (std::vector<std::string_view>{"es", "de", "en", "fr", "pt"}));
  for (const PoSource& source : BuiltInPoSources()) {
    SCOPED_TRACE(std::string(source.file));
    const MessageCatalogue c = MessageCatalogue::FromPo(source.content, source.file);  // a bad file throws here
    EXPECT_EQ(c.Msgids(), all);
    for (TextView msgid : kAll) {
      const std::optional<TextView> translation = c.Find(msgid);
      ASSERT_TRUE(translation.has_value()) << ToUtf8(msgid);
      EXPECT_EQ(Placeholders(*translation), Placeholders(msgid)) << ToUtf8(msgid);
      EXPECT_NE(*translation, msgid) << "left in Spanish";
    }
  }
}

TEST(CatalogueTest, LanguagesAreChosenByTheirCodeOnly) {
  EXPECT_EQ(BuiltInMessages("pt_BR.UTF-8"), BuiltInMessages("pt"));
  EXPECT_EQ(BuiltInMessages("FR-ca"), BuiltInMessages("fr"));
  EXPECT_NE(BuiltInMessages("fr"), nullptr);
  EXPECT_EQ(BuiltInMessages("it"), nullptr);
  EXPECT_EQ(BuiltInMessages(""), nullptr);
  ASSERT_NE(BuiltInMessages("es"), nullptr);
  EXPECT_TRUE(BuiltInMessages("es")->Msgids().empty()) << "Spanish is the originals";
}

// A field on a headless form in Spain, on 20/02/1998, with a button to take
// the focus, in the language of `catalogue`.
struct Field {
  explicit Field(const IMessageCatalogue* catalogue)
      : locale(RegionalSettings::ForLocale("es_ES")),
        clock(oleaut::DateSerial(1998, 2, 20)),
        platform{&locale, &clock, catalogue},
        slot(form.AddEdit(u"txtCampo")),
        next(form.AddButton(u"cmdSiguiente")),
        control(slot.Box(), slot.Site(), platform) {
    control.UserControl_InitProperties();
  }

  // Types into the field and moves the focus on, which checks the entry.
  void Enter(TextView typed) {
    form.Focus(slot);
    form.Type(typed);
    form.Focus(next);
  }

  FixedLocaleProvider locale;
  FixedClock clock;
  Platform platform;
  FormRuntime form;
  HeadlessEditSlot& slot;
  HeadlessButton& next;
  KivInput control;
};

struct Refusal {
  const char* name;
  std::function<void(KivInput&)> setUp;
  Text typed;
  int code;  // 0: the empty entry, which has none
};

const Refusal kIntegerAbove{"integer above MaxNum",
                            [](KivInput& f) {
                              f.PutTypeInput(ccInteger);
                              f.PutMinNum(Variant(Text()));
                              f.PutMaxNum(Variant::Integer(100));
                            },
                            u"150", 1};
const Refusal kRealBelow{"real below MinNum",
                         [](KivInput& f) {
                           f.PutTypeInput(ccReal);
                           f.PutMaxNum(Variant(Text()));
                           f.PutMinNum(Variant::Integer(5));
                         },
                         u"3", 2};
const Refusal kDateOutside{"date outside both bounds",
                           [](KivInput& f) {
                             f.PutTypeInput(ccDate);
                             f.PutMinDate(Variant::Date(oleaut::DateSerial(1998, 2, 1)));
                             f.PutMaxDate(Variant::Date(oleaut::DateSerial(1998, 2, 28)));
                           },
                           u"01031998", 6};
const Refusal kBadTime{"time out of range", [](KivInput& f) { f.PutTypeInput(ccTime); }, u"2400", 8};
const Refusal kEmpty{"empty entry", [](KivInput& f) { f.PutAllowEmpty(false); }, u"", 0};

struct Row {
  std::string language;  // "" for no catalogue at all
  const Refusal* refusal;
  Text message;
  Text caption;  // what the control passes to the message box
};

TEST(CatalogueTest, AFieldRefusesInItsLanguageWithTheSameCodes) {
  const std::vector<Row> rows = {
      // The Spanish texts, byte for byte, with no catalogue and with "es";
      // the bound of a positive number brings its blank ("que  5").
      {"", &kIntegerAbove, u"El numero debe ser igual o menor que 100", u""},
      {"", &kEmpty, u"No puede dejar los datos en blanco", u""},
      {"es", &kIntegerAbove, u"El numero debe ser igual o menor que 100", u""},
      {"es", &kRealBelow, u"El numero debe ser igual o mayor que  5", u""},
      {"es", &kDateOutside, u"Rango: 01/02/1998 ... 28/02/1998", u""},
      {"es", &kBadTime, u"La hora no es v\u00e1lida", u""},
      {"es", &kEmpty, u"No puede dejar los datos en blanco", u""},
      {"en", &kIntegerAbove, u"The number must be less than or equal to 100", u"Invalid entry"},
      {"en", &kRealBelow, u"The number must be greater than or equal to  5", u"Invalid entry"},
      {"en", &kDateOutside, u"Range: 01/02/1998 ... 28/02/1998", u"Invalid entry"},
      {"en", &kBadTime, u"The time is not valid", u"Invalid entry"},
      {"en", &kEmpty, u"The entry cannot be left blank", u"Invalid entry"},
      {"fr", &kDateOutside, u"Plage : 01/02/1998 ... 28/02/1998", u"Saisie non valide"},
      {"de", &kIntegerAbove, u"Die Zahl muss kleiner oder gleich 100 sein", u"Ung\u00fcltige Eingabe"},
      {"pt", &kBadTime, u"A hora n\u00e3o \u00e9 v\u00e1lida", u"Entrada inv\u00e1lida"},
      {"pt", &kEmpty, u"N\u00e3o pode deixar os dados em branco", u"Entrada inv\u00e1lida"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language + ": " + row.refusal->name);
    const IMessageCatalogue* catalogue = row.language.empty() ? nullptr : BuiltInMessages(row.language);
    const Text shownCaption = row.caption.empty() ? Text(u"KivInput") : row.caption;

    // With message boxes on: the box shows the text under the caption.
    Field boxed(catalogue);
    row.refusal->setUp(boxed.control);
    boxed.control.PutAllowMsgBox(true);
    boxed.Enter(row.refusal->typed);
    EXPECT_EQ(boxed.slot.MessageBoxes(), (std::vector<MessageBoxCall>{{row.message, 64, row.caption, shownCaption}}));

    // In event mode: Error with the same code, whatever the language.
    Field evented(catalogue);
    row.refusal->setUp(evented.control);
    evented.control.PutAllowMsgBox(false);
    evented.Enter(row.refusal->typed);
    std::vector<RaisedEvent> errors;
    for (const RaisedEvent& e : evented.slot.Events()) {
      if (e.event == HostEvent::Error) errors.push_back(e);
    }
    if (row.refusal->code == 0) {
      EXPECT_TRUE(errors.empty()) << "the empty entry raises no Error";
    } else {
      EXPECT_EQ(errors, (std::vector<RaisedEvent>{RaisedEvent::Error(
                            Text(1, static_cast<char16_t>(u'0' + row.refusal->code)), row.message)}));
      EXPECT_EQ(evented.control.ErrorMessage(row.refusal->code), row.message);
    }
  }
}

TEST(CatalogueTest, TheLanguageCanChangeBetweenTwoRefusals) {
  Field f(nullptr);
  kBadTime.setUp(f.control);
  f.control.PutAllowMsgBox(true);
  f.Enter(u"2400");
  f.platform.messages = BuiltInMessages("de");
  f.Enter(u"2400");
  ASSERT_EQ(f.slot.MessageBoxes().size(), 2U);
  EXPECT_EQ(f.slot.MessageBoxes()[0].prompt, u"La hora no es v\u00e1lida");
  EXPECT_EQ(f.slot.MessageBoxes()[1].prompt, u"Die Uhrzeit ist ung\u00fcltig");
}

}  // namespace
}  // namespace kiv::messages
