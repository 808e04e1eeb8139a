#pragma once
// Qt 6.4's own file chooser empties its name field whenever it shows another
// folder, so a name typed before walking to the folder to save in is lost
// and "Save" is left with nothing. The keeper remembers the last name the
// person typed or picked (never a folder's: that one is walked into) and puts
// it back in each folder shown, as the desktop's choosers do.
//
// Main thread; lives as long as the chooser it keeps a name for.

#include <QObject>
#include <QPointer>
#include <QString>

namespace qiro {

class ChooserNameKeeper final : public QObject {
    Q_OBJECT

public:
    // `popup` is the chooser (it has "fileName" and "currentFolder"), `field`
    // its name field, `name` the name it opened with.
    ChooserNameKeeper(QObject& popup, QObject& field, QString name, QObject* parent);

    QString name() const { return m_name; }

private Q_SLOTS:
    void nameChanged();
    void folderShown();

private:
    void restore();

    QPointer<QObject> m_popup;
    QPointer<QObject> m_field;
    QString m_name;
};

}  // namespace qiro
