// Drawing: the style's line-edit panel and frame, then the engine's text
// with its selection, the input method's preedit and the caret, scrolled so
// that the caret stays in view. As a line edit, the text runs and aligns by
// its own direction: Arabic or Hebrew text right to left, other text left to
// right, also in a right-to-left form (whose direction the frame follows,
// and an empty field's caret).

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <kivinput/qt/KivInputWidget.h>
#include <kivinput/qt/QtConversions.h>

namespace kiv::qt {

namespace {

// The margins a line edit keeps between its contents and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

void InitFrame(const QWidget* w, QStyleOptionFrame& opt) {
  opt.initFrom(w);
  opt.rect = w->rect();
  opt.lineWidth = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, w);
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  opt.features = QStyleOptionFrame::None;
}

// What a field's panel looks like: the style (by address and class: a style
// made where a deleted one stood is most likely of another class), size,
// pixel ratio, state, palette, back colour and direction.
struct Look {
  const char* styleClass;
  const QStyle* style;
  int width, height;
  qreal dpr;
  unsigned state;
  int lineWidth;
  qint64 palette;
  OleColor back;
  int direction;
  bool operator==(const Look&) const = default;
};

// The style's line-edit panel and frame. A style such as Fusion strokes an
// antialiased rounded frame, which costs most of a paint; so the panel is
// drawn once for each look into Qt's pixmap cache, and fields of one size
// and look share the picture. A style sheet can make the look depend on more
// than that: such a field draws directly (a null picture, no look).
QPixmap PanelPicture(const QStyleOptionFrame& opt, const QWidget* w, OleColor back, qreal dpr,
                     std::optional<Look>& lookOut) {
  QStyle* style = w->style();
  lookOut.reset();
  if (style->inherits("QStyleSheetStyle")) return {};
  // The fields of a window mostly share one look, so the key of the last
  // look is kept and only a new look is formatted (into a buffer: the key
  // must cost far less than the drawing it saves). Widgets paint on the GUI
  // thread alone.
  const Look look{style->metaObject()->className(), style, opt.rect.width(), opt.rect.height(), dpr,
                  static_cast<unsigned>(opt.state), opt.lineWidth, w->palette().cacheKey(), back,
                  static_cast<int>(opt.direction)};
  static std::optional<Look> lastLook;
  static QString lastKey;
  if (lastLook != look) {
    char buffer[224];
    const int n = std::snprintf(buffer, sizeof buffer, "kivinput-panel-%s@%p-%dx%d@%g-%x-%d-%llx-%x-%d", look.styleClass,
                                static_cast<const void*>(look.style), look.width, look.height, look.dpr, look.state,
                                look.lineWidth, static_cast<unsigned long long>(look.palette), look.back, look.direction);
    lastKey = QString::fromLatin1(buffer, std::min(n, static_cast<int>(sizeof buffer) - 1));
    lastLook = look;
  }
  const QString& key = lastKey;
  QPixmap panel;
  if (!QPixmapCache::find(key, &panel)) {
    panel = QPixmap(opt.rect.size() * dpr);
    panel.setDevicePixelRatio(dpr);
    panel.fill(Qt::transparent);
    QPainter painter(&panel);
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &painter, w);
    painter.end();
    QPixmapCache::insert(key, panel);
  }
  lookOut = look;
  return panel;
}

// The whole pictures of fields drawn without the focus, a caret or a shown
// selection: panel and text, shared by the fields that draw the same laid-out
// text at the same place on the same panel in the same colour (a form's
// fields mostly look alike), so that such a field copies one picture instead
// of setting up the text's drawing again. A picture is the same pixels as the
// drawing it replaces: it is used only where that drawing would blend the
// text onto the opaque panel in a 32-bit picture of the raster engine (a
// panel with translucent pixels under the text, another target, draw
// directly). An entry names its layout weakly, so a layout deleted and
// another made where it stood never finds the old picture, and an entry
// whose layout is gone is dropped; at most 16 are kept. Widgets paint on the
// GUI thread alone.
class FieldPictures {
 public:
  struct Key {
    Look look;
    QRect clip;
    QPointF origin;
    QRgba64 pen;
    bool operator==(const Key&) const = default;
  };

  // Whether a picture drawn into a pixmap gives the same pixels as drawing
  // on `p`'s target.
  static bool Fits(QPainter& p) {
    QPaintEngine* engine = p.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    const QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return false;
    // Only a move by whole pixels (and a whole pixel ratio) leaves the
    // text's pixels as they are; a field drawn scaled, turned or at a
    // fraction of a pixel draws directly.
    const QTransform t = p.deviceTransform();
    const qreal dpr = p.device()->devicePixelRatio();
    const auto whole = [](qreal v) { return v == std::floor(v); };
    return t.type() <= QTransform::TxScale && t.m11() == dpr && t.m22() == dpr && whole(dpr) && whole(t.dx()) &&
           whole(t.dy());
  }

  // Draws the picture of `key` (made by `make` when there is none); false
  // when the field must draw directly. A look seen the first time draws
  // itself: a field whose text no other field shows (a record's values)
  // makes no picture; the second field of a look makes it.
  template <class Make>
  bool Draw(QPainter& p, const Key& key, const std::shared_ptr<const QTextLayout>& layout, const QPixmap& panel,
            Make make) {
    // Entries whose layout is gone are dropped on the way.
    auto found = entries_.begin();
    while (found != entries_.end()) {
      const std::shared_ptr<const QTextLayout> held = found->layout.lock();
      if (held == nullptr) {
        found = entries_.erase(found);
      } else if (held == layout && found->key == key) {
        break;
      } else {
        ++found;
      }
    }
    if (found == entries_.end()) {
      if (entries_.size() == kEntries) entries_.pop_back();
      entries_.insert(entries_.begin(), Entry{key, layout, QPixmap(), Under::Unknown});
      return false;
    }
    std::rotate(entries_.begin(), found, found + 1);  // the latest first
    Entry& entry = entries_.front();
    if (entry.under == Under::Unknown) entry.under = OpaqueUnder(panel, key.clip) ? Under::Opaque : Under::Translucent;
    if (entry.under == Under::Translucent) return false;
    if (entry.picture.isNull()) {
      entry.picture = make();
      // Pixmaps go before the application does.
      if (!clearing_) {
        qAddPostRoutine([] { Instance().entries_.clear(); Instance().clearing_ = false; });
        clearing_ = true;
      }
    }
    p.drawPixmap(QPoint(0, 0), entry.picture);
    return true;
  }

  // The one store of the GUI thread.
  static FieldPictures& Instance() {
    static FieldPictures pictures;
    return pictures;
  }

 private:
  static constexpr std::size_t kEntries = 16;
  // What the panel is under the text: not looked at yet, opaque, translucent.
  enum class Under { Unknown, Opaque, Translucent };
  struct Entry {
    Key key;
    std::weak_ptr<const QTextLayout> layout;
    QPixmap picture;  // null until the look's second field
    Under under;
  };

  // Whether every pixel of the panel in `clip` (the text's area) is opaque.
  static bool OpaqueUnder(const QPixmap& panel, const QRect& clip) {
    if (!panel.hasAlphaChannel()) return true;
    const QImage image = panel.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = panel.devicePixelRatio();
    const QRect area =
        QRect(QPoint(qFloor(clip.left() * dpr), qFloor(clip.top() * dpr)),
              QPoint(qCeil((clip.right() + 1) * dpr) - 1, qCeil((clip.bottom() + 1) * dpr) - 1))
            .intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = area.left(); x <= area.right(); ++x) {
        if (qAlpha(line[x]) != 255) return false;
      }
    }
    return true;
  }

  std::vector<Entry> entries_;
  bool clearing_ = false;  // the clearing at the application's end is registered
};

// The laid-out texts of fields drawn without the focus, shared by the fields
// that show the same text in the same font and direction: a form's fields
// mostly show a few texts (empty masks, default values), and each field laid
// out its text again at every paint (a window's first show, a repaint after
// another window covered it). The focused field, whose text changes with
// each key, lays out its own. A layout lives as long as a field that drew it
// last (the list only points at it), so none outlives the fields and the
// application. Widgets paint on the GUI thread alone.
class SharedLayouts {
 public:
  template <class Build>
  std::shared_ptr<const QTextLayout> Find(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                                          Build build) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      std::shared_ptr<const QTextLayout> layout = it->layout.lock();
      if (layout == nullptr) {
        it = entries_.erase(it);
        continue;
      }
      if (it->direction == direction && it->text == text && it->font == font) {
        std::rotate(entries_.begin(), it, it + 1);  // the latest first
        return layout;
      }
      ++it;
    }
    auto layout = std::make_shared<QTextLayout>();
    // Kept shaped: without the cache a layout drops its glyphs after each
    // draw, and every field that shares it would shape the text again.
    layout->setCacheEnabled(true);
    build(*layout);
    if (entries_.size() == kEntries) entries_.pop_back();
    entries_.insert(entries_.begin(), Entry{text, font, direction, layout});
    return layout;
  }

 private:
  static constexpr std::size_t kEntries = 16;
  struct Entry {
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    std::weak_ptr<const QTextLayout> layout;
  };
  std::vector<Entry> entries_;
};

// The height of a font's lines, as QFontMetrics gives it. The fields of a
// form mostly share one font, so the last answer is kept (painting happens
// on the GUI thread alone).
int FontHeight(const QFont& font) {
  static std::optional<std::pair<QFont, int>> last;
  if (!last || last->first != font) last.emplace(font, QFontMetrics(font).height());
  return last->second;
}

}  // namespace

using W = KivInputWidget;

QRect W::ContentsRect() const {
  QStyleOptionFrame opt;
  InitFrame(this, opt);
  const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
  return r.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

Qt::LayoutDirection W::TextDirection() const {
  // Read in place: keys and paints ask it, and the text may be long.
  const TextView held = box_.TextRef();
  const QStringView text(held.data(), static_cast<qsizetype>(held.size()));
  if (text.isEmpty()) return layoutDirection();
  return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void W::BuildLayout(QTextLayout& layout) const { BuildLayout(layout, ToQString(box_.TextRef())); }

const QString& W::Preedit() const {
  static const QString none;
  return extra_ != nullptr ? extra_->preedit : none;
}

int W::PreeditCaret() const { return extra_ != nullptr && !extra_->preedit.isEmpty() ? extra_->preeditCursor : 0; }

void W::BuildLayout(QTextLayout& layout, const QString& text) const {
  const auto caret = static_cast<qsizetype>(box_.Caret());
  const QString& preedit = Preedit();
  layout.setText(preedit.isEmpty() ? text : text.left(caret) + preedit + text.mid(caret));
  layout.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(TextDirection());
  layout.setTextOption(option);
  if (!preedit.isEmpty()) {
    // The text being composed is underlined where the caret is.
    QTextLayout::FormatRange composing;
    composing.start = static_cast<int>(caret);
    composing.length = static_cast<int>(preedit.size());
    composing.format.setFontUnderline(true);
    layout.setFormats({composing});
  }
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
}

int W::ScrollFor(const QTextLayout& layout, int caretIndex, int width) const {
  const QTextLine line = layout.lineAt(0);
  const int textWidth = qCeil(line.naturalTextWidth());
  // A text that fits stands at the leading side: a right-to-left one is
  // scrolled left of its start, so that its end meets the right margin.
  const Qt::Alignment aligned = QStyle::visualAlignment(TextDirection(), Qt::AlignLeading);
  if (textWidth < width) return (aligned & Qt::AlignRight) != 0 ? textWidth + 1 - width : 0;
  const int x = qRound(line.cursorToX(caretIndex));
  int scroll = hscroll_;
  if (x - scroll >= width) scroll = x - width + 1;
  if (x - scroll < 0) scroll = x;
  return std::clamp(scroll, 0, textWidth - width + 1);
}

void W::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  QStyleOptionFrame opt;
  InitFrame(this, opt);
  // The control's colours; the system colours of a new field keep the
  // style's own palette (gradients and dark themes included).
  const OleColor back = box_.GetBackColor();
  const OleColor fore = box_.GetForeColor();
  if (back != kSysColorWindowBackground) opt.palette.setColor(QPalette::Base, ToQColor(back, palette()));
  if (fore != kSysColorWindowText) opt.palette.setColor(QPalette::Text, ToQColor(fore, palette()));
  std::optional<Look> look;
  const QPixmap panel = PanelPicture(opt, this, back, p.device()->devicePixelRatio(), look);

  const QRect r = ContentsRect();
  std::optional<QTextLayout> own;  // made only for a field that lays out its own text
  const QString& preedit = Preedit();
  if (!hasFocus() && preedit.isEmpty()) {
    static SharedLayouts layouts;
    const QString text = ToQString(box_.TextRef());
    sharedLayout_ = layouts.Find(text, font(), TextDirection(), [&](QTextLayout& l) { BuildLayout(l, text); });
  } else {
    sharedLayout_.reset();
    BuildLayout(own.emplace());
  }
  const QTextLayout& layout = sharedLayout_ != nullptr ? *sharedLayout_ : *own;
  const int caretIndex = static_cast<int>(box_.Caret()) + PreeditCaret();
  hscroll_ = ScrollFor(layout, caretIndex, r.width());
  const QPointF origin(r.x() - hscroll_, r.y() + (r.height() - FontHeight(font()) + 1) / 2);

  const QPalette::ColorGroup group =
      !isEnabled() ? QPalette::Disabled : (hasFocus() ? QPalette::Active : QPalette::Inactive);
  QList<QTextLayout::FormatRange> selections;
  auto begin = static_cast<int>(std::min(box_.Anchor(), box_.Caret()));
  auto end = static_cast<int>(std::max(box_.Anchor(), box_.Caret()));
  if (!preedit.isEmpty() && begin >= static_cast<int>(box_.Caret())) {
    // The preedit stands at the caret, before a selection that starts there.
    begin += static_cast<int>(preedit.size());
    end += static_cast<int>(preedit.size());
  }
  // The selection shows while the field has the focus, also while its window
  // is inactive or a popup is open (it stays the window's focus widget); a
  // field the focus has left keeps its selection without showing it, as a
  // native line edit shows none.
  const bool showSelection = hasFocus() || window()->focusWidget() == this;
  if (end > begin && showSelection) {
    QTextLayout::FormatRange selected;
    selected.start = begin;
    selected.length = end - begin;
    selected.format.setBackground(opt.palette.brush(group, QPalette::Highlight));
    selected.format.setForeground(opt.palette.brush(group, QPalette::HighlightedText));
    selections.append(selected);
  }
  const QColor pen = opt.palette.color(group, QPalette::Text);
  const bool caret = hasFocus() && caretOn_ && isEnabled();
  // Panel and text as one picture, for the fields that draw alike.
  const auto drawText = [&](QPainter& on) {
    on.setClipRect(r);
    on.setPen(pen);
    layout.draw(&on, origin, selections, r);
  };
  if (look && sharedLayout_ != nullptr && selections.isEmpty() && !caret && opt.rect.topLeft() == QPoint(0, 0) &&
      FieldPictures::Fits(p)) {
    FieldPictures& pictures = FieldPictures::Instance();
    const FieldPictures::Key key{*look, r, origin, pen.rgba64()};
    const bool drawn = pictures.Draw(p, key, sharedLayout_, panel, [&] {
      QPixmap picture = panel;  // a copy of its own once painted on
      QPainter on(&picture);
      on.setLayoutDirection(p.layoutDirection());
      on.setFont(p.font());
      drawText(on);
      on.end();
      return picture;
    });
    if (drawn) return;
  }
  if (panel.isNull()) {
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
  } else {
    p.drawPixmap(opt.rect.topLeft(), panel);
  }
  drawText(p);
  if (caret) {
    const int caretWidth = std::max(style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this), 1);
    layout.drawCursor(&p, origin, caretIndex, caretWidth);
  }
}

QRect W::caretRect() const {
  QTextLayout layout;
  BuildLayout(layout);
  const QRect r = ContentsRect();
  const int caretIndex = static_cast<int>(box_.Caret()) + PreeditCaret();
  hscroll_ = ScrollFor(layout, caretIndex, r.width());  // as the next paint will draw it
  const QFontMetrics fm(font());
  const int x = r.x() - hscroll_ + qRound(layout.lineAt(0).cursorToX(caretIndex));
  return {x, r.y() + (r.height() - fm.height() + 1) / 2, 1, fm.height()};
}

int W::positionAt(const QPoint& point) const {
  QTextLayout layout;
  const QString text = ToQString(box_.TextRef());
  layout.setText(text);
  layout.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(TextDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QRect r = ContentsRect();
  const int at = layout.lineAt(0).xToCursor(point.x() - (r.x() - hscroll_), QTextLine::CursorBetweenCharacters);
  return std::clamp(at, 0, static_cast<int>(text.size()));
}

QSize W::sizeHint() const {
  ensurePolished();
  const QFontMetrics fm(font());
  const int h = std::max(fm.height(), 14) + 2 * kVerticalMargin;
  const int w = std::max(fm.horizontalAdvance(QLatin1Char('x')) * 17,
                         fm.horizontalAdvance(ToQString(box_.TextRef())) + 2) +
                2 * kHorizontalMargin;
  QStyleOptionFrame opt;
  InitFrame(this, opt);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this);
}

QSize W::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics fm(font());
  const int h = fm.height() + std::max(2 * kVerticalMargin, fm.leading());
  const int w = fm.maxWidth() + 2 * kHorizontalMargin;
  QStyleOptionFrame opt;
  InitFrame(this, opt);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this);
}

}  // namespace kiv::qt
