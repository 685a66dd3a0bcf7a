#pragma once
// The masked edit box the control embeds: what the control relies on.
// Every member may fail with a PlatformError (a refused value is
// InvalidPropertyValue). Numbers in comments are the dispatch identifiers.

#include <cstdint>

#include <kivinput/platform/interfaces/Keys.h>
#include <kivinput/platform/oleaut/Export.h>
#include <kivinput/platform/oleaut/Font.h>
#include <kivinput/platform/oleaut/Text.h>

namespace kiv {

namespace editbox_dispid {
inline constexpr std::int32_t MousePointer = 5;
inline constexpr std::int32_t MaxLength = 13;
inline constexpr std::int32_t Mask = 16;
inline constexpr std::int32_t SelLength = 17;
inline constexpr std::int32_t SelStart = 18;
inline constexpr std::int32_t SelText = 19;
inline constexpr std::int32_t ClipText = 20;
inline constexpr std::int32_t Text = 22;
inline constexpr std::int32_t BackColor = -501;
inline constexpr std::int32_t Font = -512;
inline constexpr std::int32_t ForeColor = -513;
inline constexpr std::int32_t Enabled = static_cast<std::int32_t>(0x8001000Du);
inline constexpr std::int32_t Left = static_cast<std::int32_t>(0x80010003u);
inline constexpr std::int32_t Top = static_cast<std::int32_t>(0x80010004u);
inline constexpr std::int32_t Width = static_cast<std::int32_t>(0x80010005u);
inline constexpr std::int32_t Height = static_cast<std::int32_t>(0x80010006u);
inline constexpr std::int32_t SetFocus = static_cast<std::int32_t>(0x80011000u);
}  // namespace editbox_dispid

// The box's events, raised synchronously to the control that handles them.
// Key arguments are the box's own variables, by reference: the box acts on
// what the handler leaves (KeyAscii 0 discards the character, another code is
// entered instead; a changed KeyCode is what the box's own key handling sees).
class KIVINPUT_INTERFACE IEditBoxEvents {
 public:
  virtual ~IEditBoxEvents() = default;
  virtual void OnChange() = 0;
  virtual void OnKeyDown(std::int16_t& keyCode, std::int16_t& shift) = 0;
  virtual void OnKeyPress(std::int16_t& keyAscii) = 0;
  virtual void OnKeyUp(std::int16_t& keyCode, std::int16_t& shift) = 0;
  virtual void OnGotFocus() = 0;
  virtual void OnLostFocus() = 0;
};

class KIVINPUT_INTERFACE IEditBox {
 public:
  virtual ~IEditBox() = default;

  // The handler of the box's events; nullptr for none.
  virtual void SetEventSink(IEditBoxEvents* sink) = 0;

  // The whole text shown, literals and prompts included. Put with no mask
  // stores the text unchanged; under a mask a text that does not fit the
  // layout fails with InvalidPropertyValue and changes nothing.
  virtual Text GetText() = 0;
  // The same text without a copy, valid until the box next changes: for
  // readers on the typing path.
  virtual const Text& TextRef() const = 0;
  virtual void PutText(const Text& text) = 0;
  // "#" is a digit position; characters the box gives no meaning are
  // literals ("##/##/####"); empty is no mask. MaskedEditBox gives a few more
  // characters a meaning (EditMask.h).
  virtual Text GetMask() = 0;
  virtual void PutMask(const Text& mask) = 0;
  // Whether a put of Text would take `text` under the present mask (always
  // without one), changing nothing.
  virtual bool Fits(const Text& text) const = 0;
  // Fails as a put of Text with no mask would fail for `text` (the box
  // refuses some texts even then: one with a lone surrogate), and returns
  // when such a put would take it; either way nothing changes.
  virtual void CheckUnmaskedText(const Text& text) const = 0;
  // Only the typed characters, in order; equal to Text with no mask.
  virtual Text GetClipText() = 0;
  // Whether ClipText is empty (nothing typed), without making it.
  virtual bool IsClipTextEmpty() { return GetClipText().empty(); }
  // The mask taken off, `text` put, and the mask put back: the box ends with
  // `text` when it fits the mask and with the mask's empty layout when not,
  // each of the three puts doing what it does alone (its Change included).
  // A box may do them in one step with the same outcome; this one does the
  // three, and when a put fails it gives the mask back before the failure
  // goes on.
  virtual void PutTextThroughMask(const Text& text) {
    const Text mask = GetMask();
    try {
      PutMask(Text());
      PutText(text);
      PutMask(mask);
    } catch (...) {
      try {
        PutMask(mask);
      } catch (...) {
        // The mask itself was refused; the first failure is the one reported.
      }
      throw;
    }
  }

  virtual std::int32_t GetSelStart() = 0;
  virtual void PutSelStart(std::int32_t v) = 0;
  virtual std::int32_t GetSelLength() = 0;
  virtual void PutSelLength(std::int32_t v) = 0;
  virtual Text GetSelText() = 0;
  virtual void PutSelText(const Text& v) = 0;
  virtual std::int16_t GetMaxLength() = 0;
  virtual void PutMaxLength(std::int16_t v) = 0;
  virtual std::int32_t GetMousePointer() = 0;
  virtual void PutMousePointer(std::int32_t v) = 0;
  virtual OleColor GetBackColor() = 0;
  virtual void PutBackColor(OleColor v) = 0;
  virtual OleColor GetForeColor() = 0;
  virtual void PutForeColor(OleColor v) = 0;
  virtual FontRef GetFont() = 0;
  // By reference: the box keeps this very object. A null font is ObjectRequired.
  virtual void PutRefFont(FontRef font) = 0;

  // Supplied by the container for each control it holds.
  virtual bool GetEnabled() = 0;
  virtual void PutEnabled(bool v) = 0;
  virtual float GetLeft() = 0;
  virtual void PutLeft(float v) = 0;
  virtual float GetTop() = 0;
  virtual void PutTop(float v) = 0;
  virtual float GetWidth() = 0;
  virtual void PutWidth(float v) = 0;
  virtual float GetHeight() = 0;
  virtual void PutHeight(float v) = 0;
  // Moves the keyboard focus into the box.
  virtual void SetFocus() = 0;

  // The calls between BeginOperation and its EndOperation are one operation
  // of the box: each does what it does alone (its own Change included), and
  // a view of the box hears of all their changes together, once, after the
  // last. Pairs nest; EditBoxOperation below keeps one for a scope.
  virtual void BeginOperation() = 0;
  virtual void EndOperation() noexcept = 0;
};

// One operation of the box for as long as it lives, whether the scope ends
// normally or by a failure.
class EditBoxOperation {
 public:
  explicit EditBoxOperation(IEditBox& box) : box_(box) { box_.BeginOperation(); }
  ~EditBoxOperation() { box_.EndOperation(); }
  EditBoxOperation(const EditBoxOperation&) = delete;
  EditBoxOperation& operator=(const EditBoxOperation&) = delete;

 private:
  IEditBox& box_;
};

}  // namespace kiv
