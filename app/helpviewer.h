#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QTextBrowser;
class HelpKeyFilter;

/**
 * The program's on-line help: the help file shown in a window of its own, one panel per anchor
 * (panel numbers, plus "index", "general" and "using"). While it exists, F1 anywhere in the
 * program shows the panel of what has the focus.
 */
class HelpViewer final : public QWidget {
    Q_OBJECT

public:
    /** The help of `helpFile`, owned by the main window `owner`. */
    explicit HelpViewer(const QString& helpFile, QWidget* owner = nullptr);
    ~HelpViewer() override;

    /** The program's help, or none when there is none. */
    static HelpViewer* instance();

    void showIndex();
    void showGeneralHelp();
    void showUsingHelp();
    /** The panel `panel`; the index when the help file has no such panel. */
    void showPanel(int panel);

    /** The anchor of the panel on show, e.g. "2001" or "index". */
    QString currentAnchor() const;
    bool hasAnchor(const QString& anchor) const;
    QTextBrowser* browser() const { return m_browser; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAnchor(const QString& anchor);
    void loadHelpFile();
    void collectAnchors();
    void bringToFront();
    /** Keeps the help usable while a modal dialog is open: it stays over that dialog until it ends. */
    void followModalDialog(const QWidget* ending = nullptr);

    static QPointer<HelpViewer> s_instance;

    QPointer<QWidget> m_owner;
    QString m_helpFile;
    QTextBrowser* m_browser;
    HelpKeyFilter* m_keyFilter;
    QSet<QString> m_anchors;
    bool m_loaded = false;
    bool m_placed = false;
};
