// Building a front end's controls from a form document through its factory,
// and the document given back from them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/headless/FormBuilder.h>
#include <kivinput/headless/FormStorage.h>
#include <kivinput/persistence/FormFileError.h>
#include "persistence/FieldFixture.h"

namespace kiv {
namespace {

using ::testing::ElementsAre;
using persistence::BuildControls;
using persistence::CaptureDocument;
using persistence::ControlRecord;
using persistence::FormDocument;
using persistence::FormFileError;
using persistence::FormFrame;
using testing::PinnedPlatform;

// A front end that makes each control on a headless form and writes down
// each call, with what a field holds when it is sized.
class LoggingFactory final : public persistence::IFormFactory {
 public:
  explicit LoggingFactory(const Platform& platform) : platform_(platform) {}
  ~LoggingFactory() override { fields_.clear(); }

  KivInput& MakeField(const ControlRecord& r) override {
    HeadlessEditSlot& slot = form_.AddEdit(r.name);
    fields_.push_back(std::make_unique<KivInput>(slot.Box(), slot.Site(), platform_));
    records_.push_back(r);
    log.push_back("field " + ToUtf8(r.name) + " [" + ToUtf8(r.tag) + "] at " + Place(r.left, r.top) +
                  " TypeInput " + std::to_string(fields_.back()->GetTypeInput()));
    return *fields_.back();
  }
  void SizeField(const ControlRecord& r) override {
    log.push_back("size " + ToUtf8(r.name) + " " + Place(r.width, r.height) + " TypeInput " +
                  std::to_string(fields_.back()->GetTypeInput()));
  }
  void MakeButton(const ControlRecord& r) override {
    records_.push_back(r);
    log.push_back("button " + ToUtf8(r.name) + " [" + ToUtf8(r.tag) + "] at " + Place(r.left, r.top));
  }
  void MakeLabel(const ControlRecord& r, const FontRef& font) override {
    log.push_back("label " + ToUtf8(r.name) + " \"" + ToUtf8(r.caption) + "\" at " + Place(r.left, r.top) +
                  (font ? " font " + ToUtf8(font->Name()) : " no font") +
                  (font != nullptr && font == r.font ? " (the document's)" : ""));
  }

  // The records of the controls made, for a capture: each field's settings
  // as it writes them now.
  FormDocument Capture(const FormFrame& frame) {
    std::size_t field = 0;
    return CaptureDocument(frame, records_.size(), [&](std::size_t i) {
      ControlRecord r = persistence::Outline(records_[i]);
      if (r.IsKivInput()) persistence::SaveFieldSettings(*fields_[field++], r, "");
      return r;
    });
  }

  std::vector<std::string> log;

 private:
  static std::string Place(double a, double b) {
    return std::to_string(static_cast<int>(a)) + "," + std::to_string(static_cast<int>(b));
  }

  const Platform& platform_;
  FormRuntime form_;
  std::vector<std::unique_ptr<KivInput>> fields_;
  std::vector<ControlRecord> records_;
};

// A field's record with every setting as a field of `typeInput` writes it.
ControlRecord Field(Text name, Text tag, double left, double top, eTypeInput typeInput) {
  PinnedPlatform pinned;
  testing::FieldOnForm written(pinned.platform);
  written.field->UserControl_InitProperties();
  written.field->PutTypeInput(typeInput);
  return {Text(persistence::kKivInputClass), std::move(name), std::move(tag), left, top, 1290, 300, written.Written()};
}
ControlRecord Button(Text name, Text tag, double left, double top) {
  return {Text(persistence::kCommandButtonClass), std::move(name), std::move(tag), left, top, 1215, 375, {}};
}
ControlRecord Label(Text name, Text caption, double left, double top, FontRef font) {
  return persistence::LabelRecord(std::move(name), std::move(caption), std::move(font), left, top, 1000, 300);
}

// A form with a label before each field, a label after the last control, and
// a field after a button.
FormDocument Sample() {
  FormDocument doc;
  doc.caption = u"Admisión";
  doc.locale = u"es-ES";
  doc.record = persistence::FormRecordSpec{u"admision", {{u"txtFecha", u"fecha"}}, u"cmdAceptar"};
  doc.controls.push_back(Label(u"lblFecha", u"Fecha", 120, 120, MakeDefaultFont()));
  doc.controls.push_back(Field(u"txtFecha", u"", 1200, 120, ccInteger));
  doc.controls.push_back(Button(u"cmdAceptar", u"canfocus", 120, 600));
  doc.controls.push_back(
      Label(u"lblEdad", u"Edad", 120, 1000, std::make_shared<Font>(u"Courier New", 10, true, false)));
  doc.controls.push_back(Field(u"txtEdad", u"x", 1200, 1000, ccString));
  doc.controls.push_back(Label(u"lblPie", u"Fin", 120, 1500, MakeDefaultFont()));
  return doc;
}

TEST(FormBuilderTest, AsksForEachControlInTheDocumentsOrderAndSizesAFieldAfterItsSettings) {
  PinnedPlatform pinned;
  LoggingFactory factory(pinned.platform);
  const FormDocument doc = Sample();
  const FormFrame frame = BuildControls(doc, factory, "a.json");
  // Made with the creation TypeInput (ccString, 0); sized with the stored one
  // (ccInteger, 1).
  EXPECT_THAT(factory.log, ElementsAre("label lblFecha \"Fecha\" at 120,120 font " + ToUtf8(MakeDefaultFont()->Name()),
                                       "field txtFecha [] at 1200,120 TypeInput 0",
                                       "size txtFecha 1290,300 TypeInput 1",
                                       "button cmdAceptar [canfocus] at 120,600",
                                       "label lblEdad \"Edad\" at 120,1000 font Courier New",
                                       "field txtEdad [x] at 1200,1000 TypeInput 0",
                                       "size txtEdad 1290,300 TypeInput 0",
                                       "label lblPie \"Fin\" at 120,1500 font " + ToUtf8(MakeDefaultFont()->Name())));
  EXPECT_EQ(frame.caption, doc.caption);
  EXPECT_EQ(frame.locale, u"es-ES");
  ASSERT_TRUE(frame.record.has_value());
  EXPECT_EQ(frame.record->table, u"admision");
  EXPECT_EQ(frame.record->submitButton, u"cmdAceptar");
  // Each label with the controls before it; its font is a copy, not the
  // document's.
  ASSERT_EQ(frame.labels.size(), 3U);
  EXPECT_EQ(frame.labels[0].before, 0U);
  EXPECT_EQ(frame.labels[1].before, 2U);
  EXPECT_EQ(frame.labels[2].before, 3U);
  EXPECT_EQ(frame.labels[1].record.caption, u"Edad");
  EXPECT_NE(frame.labels[1].record.font, doc.controls[3].font);
  EXPECT_EQ(frame.labels[1].record.font->Name(), u"Courier New");
}

TEST(FormBuilderTest, TheCaptureOfABuiltFormIsItsDocumentAndReadsBackByteForByte) {
  PinnedPlatform pinned;
  for (const bool withFrame : {true, false}) {
    SCOPED_TRACE(withFrame ? "locale, record and labels" : "no locale, record or label");
    FormDocument doc = Sample();
    if (!withFrame) {
      doc.locale.clear();
      doc.record.reset();
      std::erase_if(doc.controls, [](const ControlRecord& r) { return r.IsLabel(); });
    }
    // A field writes its settings as it holds them (a bound it was not given
    // among them): the form of the first capture is built and captured again.
    LoggingFactory first(pinned.platform);
    const FormDocument captured = first.Capture(BuildControls(doc, first, "a.json"));
    LoggingFactory second(pinned.platform);
    const FormDocument again = second.Capture(BuildControls(captured, second, "b.json"));
    EXPECT_EQ(persistence::WriteFormDocument(again, "b.json"), persistence::WriteFormDocument(captured, "a.json"));
    // And the first holds the document's controls, labels and frame as they were.
    auto outline = [](FormDocument d) {
      for (ControlRecord& r : d.controls) r.properties = {};
      return persistence::WriteFormDocument(d, "a.json");
    };
    EXPECT_EQ(outline(captured), outline(doc));
    const auto fecha = std::find_if(captured.controls.begin(), captured.controls.end(),
                                    [](const ControlRecord& r) { return r.name == u"txtFecha"; });
    ASSERT_NE(fecha, captured.controls.end());
    ASSERT_NE(fecha->properties.Find(u"TypeInput"), nullptr);
    EXPECT_EQ(fecha->properties.Find(u"TypeInput")->AsLong(), ccInteger);
  }
}

TEST(FormBuilderTest, CaptureDocumentPutsLabelsBetweenTheControlsWhereTheyStood) {
  FormFrame frame;
  // Two labels before the first control, none between 1 and 2, one at the end.
  for (const std::size_t before : {0U, 0U, 2U, 3U}) {
    frame.labels.push_back({Label(u"l" + FromUtf8(std::to_string(before)), u"", 0, 0, nullptr), before});
  }
  const FormDocument doc = CaptureDocument(frame, 3, [](std::size_t i) {
    return Button(u"c" + FromUtf8(std::to_string(i)), u"", 0, 0);
  });
  std::vector<std::string> names;
  for (const ControlRecord& r : doc.controls) names.push_back(ToUtf8(r.name));
  EXPECT_THAT(names, ElementsAre("l0", "l0", "c0", "c1", "l2", "c2", "l3"));
}

TEST(FormBuilderTest, AFailureNamesTheFileTheControlAndTheFieldAndMakesNothingAfterIt) {
  PinnedPlatform pinned;
  struct Case {
    const char* why;
    ControlRecord bad;
    std::string message;
  };
  ControlRecord refusing = Field(u"txtMal", u"", 120, 120, ccString);
  refusing.properties.Set(u"MousePointer", Variant::Long(200));
  const std::vector<Case> cases = {
      {"a class the form does not hold",
       {u"Grid", u"grdLista", u"", 0, 0, 100, 100, {}},
       "form file \"a.json\", control \"grdLista\", field \"class\": there is no control class \"Grid\" (the form "
       "holds KivInput, CommandButton and Label controls)"},
      {"a field refusing a stored value", refusing,
       "form file \"a.json\", control \"txtMal\", property \"MousePointer\": the control refused the stored value: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FormDocument doc;
    doc.controls.push_back(Button(u"cmdA", u"", 0, 0));
    doc.controls.push_back(c.bad);
    doc.controls.push_back(Button(u"cmdB", u"", 0, 0));
    LoggingFactory factory(pinned.platform);
    try {
      BuildControls(doc, factory, "a.json");
      ADD_FAILURE() << "built";
    } catch (const FormFileError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidFileFormat);
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    // Nothing after the failing control: a refusing field is not sized.
    ASSERT_FALSE(factory.log.empty());
    EXPECT_EQ(factory.log.front(), "button cmdA [] at 0,0");
    EXPECT_EQ(factory.log.back().rfind("size", 0), std::string::npos) << factory.log.back();
    EXPECT_EQ(factory.log.back().find("cmdB"), std::string::npos) << factory.log.back();
  }
}

}  // namespace
}  // namespace kiv
