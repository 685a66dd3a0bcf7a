// A keystroke into a shown, focused field of a window, with the field drawn
// again, beside the same keystroke into a QLineEdit in the same run:
// - a ccReal KivInputWidget beside a QLineEdit with a QDoubleValidator;
// - a ccDate KivInputWidget (mask "##/##/####") beside a QLineEdit with the
//   input mask "99/99/9999".
// Every subject gets the same events: the key's press and release sent
// through QApplication::sendEvent, then repaint(), which paints into the
// window's backing store at once and, on xcb (run under Xvfb with
// QT_QPA_PLATFORM=xcb), puts it on the X server. Each iteration types "1"
// and takes it back with Backspace: two keys. Target, on xcb: the
// KivInputWidget's key at most 0.35x the QLineEdit's.
//
// BM_Floor is what any widget pays for the same events on the platform: a
// widget that keeps the key's text and paints only its background, so that
// the backing store flushes the same area. On xcb that flush ends in a round
// trip to the X server for each repaint (the shared-memory image must be read
// before it is painted again), which neither side can avoid; a ratio cannot go
// below BM_Floor's over the QLineEdit's.

#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <memory>

#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>
#include "bench/qt/QtBench.h"

namespace {

using kiv::qt::KivInputWidget;

// One key as a keyboard sends it: press and release.
void Key(QWidget* w, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
  w->repaint();
}

void Counters(benchmark::State& state) {
  state.counters["per_key"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Types and takes back "1" in `field`, shown and focused in `window`; `text`
// reads the field's text to see the keys go through.
template <class TextOf>
void TypeAndTakeBack(benchmark::State& state, QWidget& window, QWidget* field, TextOf text) {
  window.resize(300, 60);
  field->setGeometry(10, 10, 200, 24);
  if (!kivbench::ShowActive(window)) {
    state.SkipWithError("the window did not become active");
    return;
  }
  field->setFocus();
  QCoreApplication::processEvents();
  const QString start = text();
  Key(field, Qt::Key_1, QStringLiteral("1"));
  const bool typed = text() != start;
  Key(field, Qt::Key_Backspace, QStringLiteral("\b"));
  if (!field->hasFocus() || !typed || text() != start) {
    state.SkipWithError("the key did not go through the field");
    return;
  }
  for (auto _ : state) {
    Key(field, Qt::Key_1, QStringLiteral("1"));
    Key(field, Qt::Key_Backspace, QStringLiteral("\b"));
  }
  if (text() != start) state.SkipWithError("the keys did not go through the field");
  Counters(state);
}

void KivInputKeystroke(benchmark::State& state, kiv::eTypeInput type) {
  QWidget window;
  auto* field = new KivInputWidget(&window, KivInputWidget::Creation::NewControl, kivbench::SpanishPlatform());
  field->setObjectName(QStringLiteral("txtCampo"));
  kiv::KivInput& c = field->control();
  c.PutTypeInput(type);
  c.PutSelectWhenFocus(false);
  if (type == kiv::ccReal) {
    c.PutMaxNum(kiv::Variant::Integer(1000));
    c.PutMinNum(kiv::Variant::Integer(0));
  }
  TypeAndTakeBack(state, window, field, [field] { return kiv::qt::ToQString(field->box().TextRef()); });
}

void BM_KivInputReal(benchmark::State& state) { KivInputKeystroke(state, kiv::ccReal); }
void BM_KivInputDate(benchmark::State& state) { KivInputKeystroke(state, kiv::ccDate); }

// Takes printable keys and Backspace into a text it does not draw; paints
// its rectangle in the palette's base colour.
class FloorWidget final : public QWidget {
 public:
  using QWidget::QWidget;
  const QString& Text() const { return text_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Backspace) {
      text_.chop(1);
    } else {
      text_ += e->text();
    }
    update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
  }

 private:
  QString text_;
};

void BM_Floor(benchmark::State& state) {
  QWidget window;
  auto* field = new FloorWidget(&window);
  field->setFocusPolicy(Qt::StrongFocus);
  TypeAndTakeBack(state, window, field, [field] { return field->Text(); });
}

void BM_LineEditDoubleValidator(benchmark::State& state) {
  QWidget window;
  auto* field = new QLineEdit(&window);
  field->setValidator(new QDoubleValidator(0, 1000, 2, field));
  TypeAndTakeBack(state, window, field, [field] { return field->text(); });
}

void BM_LineEditDateMask(benchmark::State& state) {
  QWidget window;
  auto* field = new QLineEdit(&window);
  field->setInputMask(QStringLiteral("99/99/9999"));
  field->setCursorPosition(0);
  TypeAndTakeBack(state, window, field, [field] { return field->displayText(); });
}

BENCHMARK(BM_Floor);
BENCHMARK(BM_KivInputReal);
BENCHMARK(BM_LineEditDoubleValidator);
BENCHMARK(BM_KivInputDate);
BENCHMARK(BM_LineEditDateMask);

}  // namespace

int main(int argc, char** argv) { return kivbench::RunBenchmarks(argc, argv); }
