#pragma once
// Setting up the program and its engines for the design module "QiroDesign".

class QQmlEngine;

namespace qiro {

class Tokens;

// Chooses the kit's Qt Quick Controls style ("QiroStyle", falling back to
// Basic), so every scroll bar Qt Quick makes is the kit's. Call once, after
// creating the QGuiApplication and before any engine loads QtQuick.Controls.
void configureDesignStyle();

// Makes the module usable in `engine`: adds the import path of the modules
// compiled into the program ("qrc:/qt/qml") and the glyph and shadow image
// providers.
// Call once per engine, before loading QML that imports QiroDesign.
void installDesign(QQmlEngine& engine);

// The engine's Tokens singleton (the engine creates and owns it on first
// use). Never null once the module is linked in.
Tokens* tokens(QQmlEngine& engine);

}  // namespace qiro
