#pragma once
// Setting up an engine for the design module "QiroDesign".

class QQmlEngine;

namespace qiro {

class Tokens;

// Makes the module usable in `engine`: adds the import path of the modules
// compiled into the program ("qrc:/qt/qml") and the glyph image provider.
// Call once per engine, before loading QML that imports QiroDesign.
void installDesign(QQmlEngine& engine);

// The engine's Tokens singleton (the engine creates and owns it on first
// use). Never null once the module is linked in.
Tokens* tokens(QQmlEngine& engine);

}  // namespace qiro
