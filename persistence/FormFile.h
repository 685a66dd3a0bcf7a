#pragma once
/// \file
/// A form file: a whole form as UTF-8 JSON.
///
/// \code
///   {
///     "format": "kivinput-form",
///     "version": 2,
///     "caption": "Pedido",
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
/// Every field is required and no other field is accepted. A control's name
/// is an identifier (ControlName.h); names need not be unique: the controls of
/// a control array share one.
///
/// Versions: 1 has no labels (a "Label" entry is refused); 2 adds them and is
/// the version written. A file of an older version is read as its version
/// defines; a newer version is refused. A build that changes what a file holds
/// writes a new version number and goes on reading every older one. The reader
/// refuses anything else it cannot take with a FormFileError naming the file,
/// the control and the property or field.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/oleaut/Export.h"
#include "persistence/MemoryPropertyBag.h"
#include "platform/oleaut/Font.h"
#include "platform/oleaut/Text.h"

namespace kiv::persistence {

inline constexpr std::string_view kFormFormatName = "kivinput-form";
inline constexpr int kFormFormatVersion = 2;  ///< the version this build writes
inline constexpr int kFormLabelsVersion = 2;  ///< the first version with labels
inline constexpr std::u16string_view kKivInputClass = u"KivInput";
inline constexpr std::u16string_view kLabelClass = u"Label";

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

struct KIVINPUT_PERSISTENCE_EXPORT FormDocument {
  Text caption;
  std::vector<ControlRecord> controls;  ///< in tab order
};

/// The file's text. Throws FormFileError (InvalidFileFormat), naming the
/// control and the property, for anything the reader would refuse: a value no
/// file can hold, a kind the name cannot take, a control without a name, a
/// form beyond the default limits, a Label without a font or with a tag.
KIVINPUT_PERSISTENCE_EXPORT std::string WriteFormDocument(const FormDocument& form, const std::string& fileLabel);

/// Reads the text of a file that the caller names `fileLabel` in messages.
KIVINPUT_PERSISTENCE_EXPORT FormDocument ReadFormDocument(std::string_view bytes, const std::string& fileLabel,
                                                          const FormLimits& limits = {});

}  // namespace kiv::persistence
