#pragma once
// Saving a hosted form to a form file and loading one (FormFile.h gives the
// format).
//
// Saving runs UserControl_WriteProperties for each field and replaces the
// file as a whole (FileAccess.h): a failed save leaves the old file as it was
// and reports why.
//
// Loading builds a whole new form: each control in the file's tab order, and
// for each field UserControl_ReadProperties with its stored bag, then its size;
// each label is kept beside the controls (PlacedForm.h) and saved back where
// it stood.
// Any failure leaves nothing behind: the caller's form is untouched until it
// takes the new one. A field that refuses a stored value fails the load,
// naming the control and the property being read.
//
// Wiring a host's `save FILE` and `load FILE` (FILE relative to the working
// folder):
//   save: SaveForm(*hosted, file);
//   load: LoadOptions o;
//         o.beforeRead = [&](PlacedControl& c) { /* attach handlers to
//           c.slot->onChange etc. so that the "Text" and "Font"
//           notifications and the Change events of the load show */ };
//         hosted = LoadForm(file, platform, o);   // replaces the old form
// The slots' logs (Notifications(), Events()) record the same whether or not
// handlers are attached.

#include <filesystem>
#include <functional>
#include <memory>

#include <kivinput/headless/PlacedForm.h>
#include <kivinput/persistence/FormFile.h>
#include <kivinput/platform/oleaut/Export.h>

namespace kiv::persistence {

// --- for hosts that keep their own form ------------------------------------
// A host with its own form structure builds it from a document through the
// form builder (FormBuilder.h: its factory makes the host's controls, the
// builder reads each field's settings with LoadFieldSettings) and writes it
// back with CaptureDocument, each field's settings given by
// SaveFieldSettings; only when all went well does the new form replace the
// old one.

// The file's document; FormFileError when it cannot be read as a form.
KIVINPUT_HEADLESS_EXPORT FormDocument ReadFormFile(const std::filesystem::path& file, const FormLimits& limits = {});
// Writes the document as the file's new contents (FileAccess.h: ReplaceFile).
KIVINPUT_HEADLESS_EXPORT void WriteFormFile(const FormDocument& doc, const std::filesystem::path& file);
// The field's settings into record.properties (UserControl_WriteProperties);
// a failure of the field is a FormFileError naming record.name and the
// property, with the field's error code.
KIVINPUT_HEADLESS_EXPORT void SaveFieldSettings(KivInput& field, ControlRecord& record, const std::string& fileLabel);
// UserControl_ReadProperties with record.properties; a failure is a
// FormFileError (InvalidFileFormat) naming record.name and the property whose
// step failed. Each field gets fonts of its own.
KIVINPUT_HEADLESS_EXPORT void LoadFieldSettings(KivInput& field, const ControlRecord& record,
                                                const std::string& fileLabel);

// --- hosted forms -----------------------------------------------------------

// The document of a form: every field's bag written by the field itself.
// A failure of a field is a FormFileError that names it and the property.
KIVINPUT_HEADLESS_EXPORT FormDocument CaptureForm(const PlacedForm& form, const std::string& fileLabel = "");

KIVINPUT_HEADLESS_EXPORT void SaveForm(const PlacedForm& form, const std::filesystem::path& file);

struct KIVINPUT_HEADLESS_EXPORT LoadOptions {
  FormLimits limits;
  // Runs for each field after it is placed and before its settings are read.
  std::function<void(PlacedControl&)> beforeRead;
};

// Builds a form from a document; failures name `fileLabel`.
KIVINPUT_HEADLESS_EXPORT std::unique_ptr<PlacedForm> BuildForm(const FormDocument& doc, const Platform& platform,
                                                               const LoadOptions& options = {},
                                                               const std::string& fileLabel = "");

KIVINPUT_HEADLESS_EXPORT std::unique_ptr<PlacedForm> LoadForm(const std::filesystem::path& file,
                                                              const Platform& platform,
                                                              const LoadOptions& options = {});

}  // namespace kiv::persistence
