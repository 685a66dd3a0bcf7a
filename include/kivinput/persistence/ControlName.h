#pragma once
// The names of a form's controls and of its record. A control's name is an
// identifier of ASCII letters, digits and underscores that starts with a
// letter, at most 40 characters ("txtFecha",
// "cmd_Aceptar2"). Form files and hosts refuse any other name, so that a
// name never carries a blank, a control character or a NUL into code,
// messages or transcripts.

#include <cstddef>
#include <string>

#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv::persistence {

inline constexpr std::size_t kMaxControlNameLength = 40;

KIVINPUT_PERSISTENCE_EXPORT bool IsControlName(TextView name);

// Why a name is not a control name, in words that quote none of its
// characters ("it holds a control character at position 3"); empty for a
// control name.
KIVINPUT_PERSISTENCE_EXPORT std::string ControlNameProblem(TextView name);

// The names of a form's record, its table and columns, follow the same rule
// with room for 63 characters ("admision", "fecha_visita"), so that a name
// is a database identifier that needs no quoting.
inline constexpr std::size_t kMaxRecordNameLength = 63;

KIVINPUT_PERSISTENCE_EXPORT bool IsRecordName(TextView name);
KIVINPUT_PERSISTENCE_EXPORT std::string RecordNameProblem(TextView name);

}  // namespace kiv::persistence
