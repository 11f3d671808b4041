#include "platform/gui/DesktopFonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>

namespace {

// The toolkit lists a family under its English name; the Japanese one is an alias.
const QStringList& ProportionalCandidates() {
    static const QStringList candidates{
        QStringLiteral("MS PGothic"),         QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("Noto Sans CJK JP"),   QStringLiteral("Source Han Sans JP"),
        QStringLiteral("IPAPGothic"),         QStringLiteral("VL PGothic"),
        QStringLiteral("Droid Sans Fallback")};
    return candidates;
}

const QStringList& FixedPitchCandidates() {
    static const QStringList candidates{
        QStringLiteral("MS Gothic"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),     QStringLiteral("DejaVu Sans Mono")};
    return candidates;
}

// A platform theme (qt6ct) sets its own font once the event loop runs and
// again when its settings change. The windows are laid out for the program's
// font, so it is put back at once, before any window is laid out anew.
class KeepApplicationFont : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange && !restoring_) {
            const QFont own = ProportionalFont(12);
            if (QApplication::font() != own) {
                restoring_ = true;
                QApplication::setFont(own);
                restoring_ = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool restoring_ = false;
};

} // namespace

QString FirstInstalledFamily(const QStringList& candidates, const QStringList& installed) {
    for (const QString& family : candidates)
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    return QString();
}

const QString& ProportionalFamily() {
    static const QString family = FirstInstalledFamily(ProportionalCandidates(), QFontDatabase::families());
    return family;
}

const QString& FixedPitchFamily() {
    static const QString family = FirstInstalledFamily(FixedPitchCandidates(), QFontDatabase::families());
    return family;
}

QFont ProportionalFont(int pixelSize, bool bold) {
    QFont font = ProportionalFamily().isEmpty() ? QFont() : QFont(ProportionalFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont FixedPitchFont(int pixelSize, bool bold) {
    QFont font;
    if (FixedPitchFamily().isEmpty()) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    } else {
        font.setFamily(FixedPitchFamily());
    }
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void InstallApplicationFont() {
    if (ProportionalFamily().isEmpty()) return;
    QApplication::setFont(ProportionalFont(12));
    const QString keeper = QStringLiteral("KeepApplicationFont");
    if (qApp->findChild<QObject*>(keeper, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* filter = new KeepApplicationFont(qApp);
    filter->setObjectName(keeper);
    qApp->installEventFilter(filter);
}
