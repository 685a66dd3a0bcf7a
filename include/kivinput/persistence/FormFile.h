#pragma once
/// \file
/// A form file: a whole form as UTF-8 JSON.
///
/// \code
///   {
///     "format": "kivinput-form",
///     "version": 3,
///     "caption": "Admisión",
///     "locale": "es-ES",                 (version 3; optional)
///     "record": {"table":"admision","submit":"cmdAceptar",   (version 3; optional)
///                "columns":[{"control":"txtNombre","column":"nombre"}]},
///     "controls": [                      (in tab order)
///       {"class":"Label","name":"lblFecha","caption":"Fecha","left":120.0,
///        "top":120.0,"width":1000.0,"height":300.0,"font":{...}},
///       {"class":"KivInput","name":"txtFecha","tag":"","left":1200.0,"top":120.0,
///        "width":1290.0,"height":300.0,"properties":[      (twips; the bag)
///         {"name":"TypeInput","kind":"Long","value":3},
///         {"name":"Font","kind":"Font","value":{...}}
///       ]},
///       {"class":"CommandButton","name":"cmdAceptar","tag":"canfocus",
///        "left":120.0,"top":600.0,"width":1215.0,"height":375.0}
///     ]
///   }
/// \endcode
///
/// The writer puts each control's own fields on one line and each stored
/// value on a line of its own; the reader takes any layout.
///
/// Values are written as JsonValues.h describes. Only a "KivInput" entry has
/// "properties". A "Label" says what a field is: it has a "caption" and a
/// "font" (a Font value) and no "tag", and it never takes the focus; it stands
/// in the list where the form's author put it, usually before its field.
/// Every field is required but "locale", "record" and theirs marked optional,
/// and no other field is accepted. A control's name
/// is an identifier (ControlName.h); names need not be unique: the controls of
/// a control array share one.
///
/// "locale" names the form's regional settings: a locale ICU knows, as a
/// BCP 47 tag ("es-ES") or an ICU id ("es_ES"), kept as written. "record"
/// names the table the form's entries are stored in: "table" and each
/// "column" are identifiers (ControlName.h); "columns" gives the column of a
/// KivInput whose column is not its own name ("control" names it); "submit"
/// names a CommandButton of the form. Both "submit" and "columns" are
/// optional. With a record every KivInput has a name of its own (no control
/// array) and no two fields end in the same column, letter case aside (a
/// database takes "Nombre" and "nombre" for one column). Neither is empty
/// when given: leave the field out for none. A refusal names the key
/// ("locale", "record.table", "record.submit", "record.columns") and, for an
/// entry of "columns", its place ("entry 2: ...").
///
/// Versions: 1 has no labels (a "Label" entry is refused); 2 adds them; 3 adds
/// "locale" and "record". The writer writes version 3 for a form with a locale
/// or a record and version 2, as before, for any other. A file of an older
/// version is read as its version defines ("locale" and "record" are refused
/// before 3); a newer version is refused. A build that changes what a file
/// holds writes a new version number and goes on reading every older one. The
/// reader refuses anything else it cannot take with a FormFileError naming the
/// file, the control and the property or field.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <kivinput/persistence/MemoryPropertyBag.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::persistence {

inline constexpr std::string_view kFormFormatName = "kivinput-form";
inline constexpr int kFormFormatVersion = 3;  ///< the newest version this build reads and writes
inline constexpr int kFormLabelsVersion = 2;  ///< the first version with labels
inline constexpr int kFormRecordVersion = 3;  ///< the first with "locale" and "record"
inline constexpr std::u16string_view kKivInputClass = u"KivInput";
inline constexpr std::u16string_view kLabelClass = u"Label";
inline constexpr std::u16string_view kCommandButtonClass = u"CommandButton";

// What a form file may hold. The reader and the writer keep the same limits:
// a form the reader takes under them, the writer writes back under them (the
// reader refuses a file whose form would be longer in the writer's layout
// than maxFileBytes), and the reader takes what the writer writes.
struct KIVINPUT_PERSISTENCE_EXPORT FormLimits {
  std::size_t maxFileBytes = std::size_t{64} << 20;
  std::size_t maxControls = 100'000;
  int maxDepth = 16;  ///< nesting of arrays and objects; a form needs 6
};

struct KIVINPUT_PERSISTENCE_EXPORT ControlRecord {
  Text className;
  Text name;
  Text tag;
  double left = 0, top = 0, width = 0, height = 0;  ///< twips
  MemoryPropertyBag properties;                     ///< a KivInput's bag; empty otherwise
  Text caption{};                                   ///< a Label's; empty otherwise
  FontRef font{};                                   ///< a Label's; nullptr otherwise

  bool IsKivInput() const { return className == kKivInputClass; }
  bool IsLabel() const { return className == kLabelClass; }
};

struct KIVINPUT_PERSISTENCE_EXPORT RecordColumn {
  Text control;  ///< a KivInput's name
  Text column;   ///< its column
};

/// Where a form's entries are stored.
struct KIVINPUT_PERSISTENCE_EXPORT FormRecordSpec {
  Text table;                         ///< the table's name
  std::vector<RecordColumn> columns;  ///< only fields whose column differs from the control's name
  Text submitButton;                  ///< a CommandButton's name; empty: none
};

struct KIVINPUT_PERSISTENCE_EXPORT FormDocument {
  Text caption;
  std::vector<ControlRecord> controls;   ///< in tab order
  Text locale;                           ///< "" when the form names none; e.g. "es-ES"
  std::optional<FormRecordSpec> record;  ///< absent when the form stores no record
};

/// The column of the KivInput named `control`: its entry in record.columns, or
/// else its own name.
KIVINPUT_PERSISTENCE_EXPORT Text RecordColumnOf(const FormRecordSpec& record, const Text& control);

/// The file's text. Throws FormFileError (InvalidFileFormat), naming the
/// control and the property, for anything the reader would refuse: a value no
/// file can hold, a kind the name cannot take, a control without a name, a
/// form beyond the limits, a Label without a font or with a tag, a
/// locale or a record the reader would refuse. A column entry that gives a
/// field its own name is left out.
KIVINPUT_PERSISTENCE_EXPORT std::string WriteFormDocument(const FormDocument& form, const std::string& fileLabel,
                                                          const FormLimits& limits = {});

/// Reads the text of a file that the caller names `fileLabel` in messages.
KIVINPUT_PERSISTENCE_EXPORT FormDocument ReadFormDocument(std::string_view bytes, const std::string& fileLabel,
                                                          const FormLimits& limits = {});

}  // namespace kiv::persistence
