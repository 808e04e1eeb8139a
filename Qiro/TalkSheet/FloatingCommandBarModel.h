#pragma once
// The floating command bar's rules, so its view only lays them out: which
// form and which top area shows (the sheet, the slash list, the failure line),
// the sheet's height from the page area, the measured heights (changes of
// half a point or less are dropped, so layout jitter does not feed back), the
// slash list's highlight, and what Up, Down, Return, Escape and the failure
// line's button do. The words live in the palette model, the rest in the
// conversation state; the bar keeps only `selection` and the two heights.
//
// QML makes it (FloatingCommandBar.qml) over the features it reads and
// drives: the capture palette, the conversation state and session, the side
// pane (the settings pane's cards, the open task) and the store. Until all
// are set the bar is closed and its keys do nothing.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class CapturePalette;
class CommandPaletteModel;
class SidePane;
class Store;
class TalkSession;
class TalkState;

class FloatingCommandBarModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/CapturePalette/CapturePalette.h")
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkSession.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkState.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::CapturePalette* capture READ capture WRITE setCapture NOTIFY captureChanged)
    Q_PROPERTY(qiro::TalkState* talk READ talk WRITE setTalk NOTIFY talkChanged)
    Q_PROPERTY(qiro::TalkSession* talkSession READ talkSession WRITE setTalkSession NOTIFY talkSessionChanged)
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane WRITE setSidePane NOTIFY sidePaneChanged)
    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    // The page area's height, from the overlay.
    // Heights: `geometryChanged` also follows every change of the state.
    Q_PROPERTY(qreal availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal inputHeight READ inputHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal failureHeight READ failureHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal sheetHeight READ sheetHeight NOTIFY geometryChanged)
    // The slash list's highlighted row.
    Q_PROPERTY(int selection READ selection NOTIFY selectionChanged)

    Q_PROPERTY(bool open READ isOpen NOTIFY stateChanged)
    Q_PROPERTY(QString text READ text NOTIFY stateChanged)
    Q_PROPERTY(bool isSlashPane READ isSlashPane NOTIFY stateChanged)
    Q_PROPERTY(bool startsWithSlash READ startsWithSlash NOTIFY stateChanged)
    Q_PROPERTY(bool showsSheet READ showsSheet NOTIFY stateChanged)
    Q_PROPERTY(bool showsFailure READ showsFailure NOTIFY stateChanged)
    // The box still holds the words Kiv could not take: the field selects them
    // when it takes the keyboard, so typing replaces them.
    Q_PROPERTY(bool holdsRefusedWords READ holdsRefusedWords NOTIFY stateChanged)
    // Something shows above the input row (and the hairline under it).
    Q_PROPERTY(bool showsTopArea READ showsTopArea NOTIFY stateChanged)
    // The send button (words that are not a slash text), else the "Esc" hint.
    Q_PROPERTY(bool showsSend READ showsSend NOTIFY stateChanged)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY stateChanged)
    // What the sheet keeps clear at its foot: the failure line laid over it.
    Q_PROPERTY(qreal sheetBottomInset READ sheetBottomInset NOTIFY geometryChanged)
    // [{name, sentence}] for the palette text.
    Q_PROPERTY(QVariantList slashEntries READ slashEntries NOTIFY stateChanged)
    Q_PROPERTY(qreal slashListHeight READ slashListHeight NOTIFY geometryChanged)

public:
    static constexpr qreal kInitialInputHeight = 46;
    static constexpr qreal kSlashRowHeight = 53;
    static constexpr qreal kSlashListMax = 280;
    static constexpr qreal kSlashOverSheetGap = 48;

    explicit FloatingCommandBarModel(QObject* parent = nullptr);

    // s = min(max(round(A / 2), 300), A - 56), floored at 0; the sheet is
    // s less the input row and its hairline, floored at 0.
    static qreal sheetHeightFor(qreal availableHeight, qreal inputHeight);
    // A new measurement replaces the stored one only past half a point.
    static bool movedEnough(qreal stored, qreal measured) { return qAbs(measured - stored) > 0.5; }
    // n rows of 53 (one when none), at most 280, over the sheet also at most
    // the sheet less 48; never negative.
    static qreal slashListHeightFor(int entries, bool overSheet, qreal sheetHeight);

    CapturePalette* capture() const;
    void setCapture(CapturePalette* capture);
    TalkState* talk() const;
    void setTalk(TalkState* talk);
    TalkSession* talkSession() const;
    void setTalkSession(TalkSession* session);
    SidePane* sidePane() const;
    void setSidePane(SidePane* sidePane);
    Store* store() const;
    void setStore(Store* store);
    qreal availableHeight() const { return m_availableHeight; }
    void setAvailableHeight(qreal height);
    qreal inputHeight() const { return m_inputHeight; }
    qreal failureHeight() const { return m_failureHeight; }
    qreal sheetHeight() const { return sheetHeightFor(m_availableHeight, m_inputHeight); }
    int selection() const { return m_selection; }

    bool isOpen() const;
    QString text() const;
    bool isSlashPane() const;
    bool startsWithSlash() const;
    bool showsSheet() const;
    bool showsFailure() const;
    bool holdsRefusedWords() const;
    bool showsTopArea() const;
    bool showsSend() const;
    bool sendEnabled() const;
    qreal sheetBottomInset() const;
    QVariantList slashEntries() const;
    qreal slashListHeight() const;

    // The field's keys and the failure line's button.
    Q_INVOKABLE void move(int delta);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void takeOffer();
    // The closed bar's button.
    Q_INVOKABLE void openBar();
    Q_INVOKABLE void recordInputHeight(qreal height);
    Q_INVOKABLE void recordFailureHeight(qreal height);
    // The field's words, typed by the owner (ignored while the capture panel
    // borrows the palette).
    Q_INVOKABLE void setTypedText(const QString& text);
    // A click on a slash row.
    Q_INVOKABLE void runSlashEntry(const QString& name);

    // After every change of the palette text while the bar is open.
    void textChanged();

Q_SIGNALS:
    void captureChanged();
    void talkChanged();
    void talkSessionChanged();
    void sidePaneChanged();
    void storeChanged();
    void geometryChanged();
    void selectionChanged();
    void stateChanged();

private:
    // All features are set.
    bool ready() const;
    // Follows the features once all are set; the state changes either way.
    void rewire();
    CommandPaletteModel* palette() const;
    void watchPalette();
    void setSelection(int selection);

    QPointer<CapturePalette> m_capture;
    QPointer<TalkState> m_talk;
    QPointer<TalkSession> m_session;
    QPointer<SidePane> m_sidePane;
    QPointer<Store> m_store;
    QList<QMetaObject::Connection> m_watch;
    QPointer<CommandPaletteModel> m_watched;
    qreal m_availableHeight = 0;
    qreal m_inputHeight = kInitialInputHeight;
    qreal m_failureHeight = 0;
    int m_selection = 0;
};

}  // namespace qiro
