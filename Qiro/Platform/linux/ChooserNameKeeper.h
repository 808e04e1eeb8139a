#pragma once
// Qt 6.4's own file chooser treats its name field poorly: it empties the
// field whenever it shows another folder, takes a typed name only when
// editing finishes, and cuts a typed path down to its last part (its field
// follows the chosen file's name, and that file is always "folder shown +
// text"). The keeper makes the field behave as the desktop's choosers do:
//   - the field stops following the chooser and holds what was typed;
//   - each change counts at once: the chooser's chosen file becomes what the
//     text names (`resolve`), so "Save" writes there, or walks into it when
//     it is a folder;
//   - the last name typed or picked (never a folder's) comes back in each
//     folder shown;
//   - Return in the field saves (or walks into a folder it names), and the
//     field is named "File name" for a screen reader.
//
// Main thread; lives as long as the chooser it keeps a name for.

#include <QObject>
#include <QPointer>
#include <QString>

namespace qiro {

class ChooserNameKeeper final : public QObject {
    Q_OBJECT

public:
    // `popup` is the chooser (it has "fileName", "selectedFile" and
    // "currentFolder"), `field` its name field, `name` the name it opened with.
    ChooserNameKeeper(QObject& popup, QObject& field, QString name, QObject* parent);

    QString name() const { return m_name; }

    // The file a typed text names: an absolute path as it is, "~" and "~/..."
    // under `home`, anything else inside `folderShown`; "." and ".." steps are
    // resolved. Empty for an empty text.
    static QString resolve(const QString& typed, const QString& folderShown, const QString& home);
    // `resolve` against the chooser's folder shown and the owner's home.
    QString typedPath() const;

private Q_SLOTS:
    void nameChanged();
    void nameAccepted();
    void folderShown();

private:
    void restore();
    QString folderPath() const;

    QPointer<QObject> m_popup;
    QPointer<QObject> m_field;
    QString m_name;
};

}  // namespace qiro
