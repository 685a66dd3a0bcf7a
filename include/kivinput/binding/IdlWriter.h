#pragma once
// The type library as IDL text: what a Windows build feeds to its IDL compiler
// to produce the component's type library. Rendered from the constant type
// information, so the text and the binding cannot drift apart.

#include <string>

#include <kivinput/platform/oleaut/Export.h>

namespace kiv::typelib {

// The whole library block, lines ended by "\n".
KIVINPUT_BINDING_EXPORT std::string WriteIdl();

}  // namespace kiv::typelib
