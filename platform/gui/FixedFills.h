#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Some controls have a fill of the program's own, chosen for a light window
// face. A desktop palette (a dark theme) changes the text colours around
// them but not the fills, so every such fill carries the text colours of the
// toolkit's default light palette with it. Under that palette the windows
// look exactly as without these calls.

// The default light palette's window face, window text and greyed text, and
// the face inside a group box there (the style lightens the window face).
QColor LightWindowFace();
QColor LightGroupBoxFace();
QColor LightWindowText();
QColor LightDisabledText();

// Gives `widget` the fixed fill `colour` in `fillRole` (Window or Base) and
// the light palette's text colours in the role drawn on it (WindowText or
// Text). A Window fill is painted by the widget itself.
void PaintFixedFill(QWidget& widget, QPalette::ColorRole fillRole, const QColor& colour);

// For a caption whose text colour the program sets (red, blue, a difficulty's
// colour): none of them stays readable on every dark face, so the caption
// keeps the light face it stands on behind it, and dark text until the
// caller colours it.
void PaintLightFace(QWidget& widget, const QColor& face = LightWindowFace());
