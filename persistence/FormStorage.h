#pragma once
// Saving a hosted form to a form file and loading one (FormFile.h gives the
// format).
//
// Saving runs UserControl_WriteProperties for each field and replaces the
// file as a whole (FileAccess.h): a failed save leaves the old file as it was
// and reports why.
//
// Loading builds a whole new form: each control in the file's tab order, and
// for each field UserControl_ReadProperties with its stored bag, then its size.
// Any failure leaves nothing behind: the caller's form is untouched until it
// takes the new one. A field that refuses a stored value fails the load,
// naming the control and the property being read.
//
// Wiring a host's `save FILE` and `load FILE` (FILE relative to the working
// folder):
//   save: SaveForm(*hosted, file);
//   load: LoadOptions o;
//         o.beforeRead = [&](HostedControl& c) { /* attach handlers to
//           c.slot->onChange etc. so that the "Text" and "Font"
//           notifications and the Change events of the load show */ };
//         hosted = LoadForm(file, platform, o);   // replaces the old form
// The slots' logs (Notifications(), Events()) record the same whether or not
// handlers are attached.

#include <filesystem>
#include <functional>
#include <memory>

#include "persistence/FormFile.h"
#include "persistence/HostedForm.h"

namespace kiv::persistence {

// The document of a form: every field's bag written by the field itself.
// A failure of a field is a FormFileError that names it and the property.
FormDocument CaptureForm(const HostedForm& form, const std::string& fileLabel = "");

void SaveForm(const HostedForm& form, const std::filesystem::path& file);

struct LoadOptions {
  FormLimits limits;
  // Runs for each field after it is placed and before its settings are read.
  std::function<void(HostedControl&)> beforeRead;
};

// Builds a form from a document; failures name `fileLabel`.
std::unique_ptr<HostedForm> BuildForm(const FormDocument& doc, const Platform& platform,
                                      const LoadOptions& options = {}, const std::string& fileLabel = "");

std::unique_ptr<HostedForm> LoadForm(const std::filesystem::path& file, const Platform& platform,
                                     const LoadOptions& options = {});

}  // namespace kiv::persistence
