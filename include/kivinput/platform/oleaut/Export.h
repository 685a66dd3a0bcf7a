#pragma once
// What each library exports. The libraries are built with hidden visibility:
// only what their headers mark here is seen by other libraries, the front
// ends, the tests and clients; helpers of the .cpp files stay inside. A class
// marked so exports its members, its vtable and its typeinfo, which catch
// clauses and dynamic_cast in another library need (PlatformError!).
//
// One macro per library says which library a name belongs to. With GCC and
// Clang on ELF a name is exported and imported the same way, so they are all
// the same attribute; a static build marks the names too (it costs nothing).
// KIVINPUT_INTERFACE marks the header-only interfaces (no library of their
// own), whose typeinfo every library must share.

#if defined(__GNUC__) || defined(__clang__)
#define KIVINPUT_VISIBLE __attribute__((visibility("default")))
#else
#define KIVINPUT_VISIBLE
#endif

#define KIVINPUT_INTERFACE KIVINPUT_VISIBLE
#define KIVINPUT_OLEAUT_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_MASKEDIT_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_AUTOMATION_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_FOCUS_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_CONTAINER_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_VALUES_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_DESIGNER_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_CONTROL_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_BINDING_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_PERSISTENCE_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_HEADLESS_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_MESSAGES_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_QT_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_QTUI_EXPORT KIVINPUT_VISIBLE
#define KIVINPUT_TUI_EXPORT KIVINPUT_VISIBLE
