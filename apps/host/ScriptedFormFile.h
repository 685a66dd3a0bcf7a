#pragma once
// Saving the scripted host's form to a form file and loading one in its
// place (kivinput/persistence/FormFile.h gives the format).
//
// Saving writes every control in tab order with its place, and each field's
// settings as the field itself writes them (UserControl_WriteProperties),
// the document passed through the host's rule first (HostFront.h).
//
// Loading builds a whole new form on the same transcript: each control in the
// file's tab order, and for each field UserControl_ReadProperties with its
// stored bag, then its size. The fields are wired as any field of the host
// before they read, so the transcript shows what loading does as it happens:
// the "Text" and "Font" notifications and the Change events of the steps
// that write to the box. A field takes the host handlers (`on` commands) of
// the field of its name on `previous`: the host's code stays with the names.
// A failure (a file that cannot be read, a value a field refuses) is a
// FormFileError naming the file, the control and the property; the new form
// is dropped and the caller keeps its own.

#include <filesystem>
#include <memory>

#include <kivinput/persistence/FormFile.h>
#include "apps/host/HostFront.h"
#include "apps/host/ScriptedForm.h"

namespace kiv::host {

void SaveScriptedForm(ScriptedForm& form, const std::filesystem::path& file, const DocumentRule& rule = {});

// The form of a document read from the file named `fileLabel`.
std::unique_ptr<ScriptedForm> LoadScriptedForm(const persistence::FormDocument& doc, const std::string& fileLabel,
                                       Transcript& out, const Platform& platform, ScriptedForm& previous);

}  // namespace kiv::host
