/*
 * Supplies fixed colours of the toolkit's default light palette and sets a fill colour on a widget
 * together with matching text colours; PaintLightFace is PaintFixedFill with the Window role.
 */
#include "platform/gui/FixedFills.h"

#include <QWidget>

QColor LightWindowFace() {
    return {239, 239, 239};
}

QColor LightGroupBoxFace() {
    return {248, 248, 248};
}

QColor LightWindowText() {
    return {0, 0, 0};
}

QColor LightDisabledText() {
    return {190, 190, 190};
}

void PaintFixedFill(QWidget& widget, QPalette::ColorRole fillRole, const QColor& colour) {
    // Any role other than Base counts as a window fill, so its text goes in WindowText.
    const QPalette::ColorRole textRole = fillRole == QPalette::Base ? QPalette::Text : QPalette::WindowText;
    QPalette palette = widget.palette();
    palette.setColor(fillRole, colour);
    palette.setColor(QPalette::Active, textRole, LightWindowText());
    palette.setColor(QPalette::Inactive, textRole, LightWindowText());
    palette.setColor(QPalette::Disabled, textRole, LightDisabledText());
    widget.setPalette(palette);
    // Only a Window fill turns on auto-fill, so that the widget paints that background itself.
    if (fillRole == QPalette::Window) widget.setAutoFillBackground(true);
}

void PaintLightFace(QWidget& widget, const QColor& face) {
    PaintFixedFill(widget, QPalette::Window, face);
}
