#pragma once
// The chips under the capture card's line: the fields the typed line will
// give the task. The default project is the page's project, else the Inbox;
// a line that names no date shows the page's default due (today on the
// Today page) unless it says "no date". Recomputed when the parse, the
// default due, the page or the store changes. Main thread only.

#include "Qiro/FieldLine/FieldRestModel.h"
#include "Qiro/FieldLine/FieldRestValues.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class CommandPaletteModel;

class CaptureChips : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Model/AppModel.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(qiro::FieldRestModel* values READ values CONSTANT)

public:
    explicit CaptureChips(QObject* parent = nullptr);

    AppModel* appModel() const;
    void setAppModel(AppModel* model);
    FieldRestModel* values() const { return m_values; }

    // The chips' values for the palette's line on the model's current page.
    static FieldRestValues valuesFor(const CommandPaletteModel& palette, AppModel& model);

Q_SIGNALS:
    void appModelChanged();

private:
    void watchPalette();
    void recompute();

    QPointer<AppModel> m_model;
    QPointer<CommandPaletteModel> m_watched;
    FieldRestModel* m_values;  // a child
};

}  // namespace qiro
