/*
 * Writes a window's captions in one language into its controls, which are found by object name.
 * SetCaptions walks the window's caption table; Shown reads the text an entry's control has now
 * and SetOne replaces it, both choosing the widget type and property by the entry's kind. Given a
 * previous language, an entry is replaced only if FollowsSwitch accepts the text shown. A control
 * that is not found ends the pass with std::logic_error, and the entries before it keep their new
 * text.
 */
#include "captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace tqv {
namespace {

using texts::Kind;

// A tab page's page control: the page sits in the control's stack.
QTabWidget& TabsOf(QWidget& page) {
    // QTabWidget keeps its pages in an inner stack, so the page's parent is not the tab widget
    // itself. The indexOf test passes over an outer tab widget that merely contains this page
    // somewhere deeper.
    for (QWidget* up = page.parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(&page) >= 0) return *tabs;
    throw std::logic_error("tab page " + page.objectName().toStdString() + " is in no page control");
}

// The text a caption's control shows now.
QString Shown(QWidget& window, const texts::CaptionEntry& entry) {
    switch (entry.kind) {
    case Kind::Window:
        return window.windowTitle();
    case Kind::Menu:
        return Find<QMenu>(window, entry.control).title();
    case Kind::MenuItem:
        return Find<QAction>(window, entry.control).text();
    case Kind::Tab: {
        QWidget& page = Find<QWidget>(window, entry.control);
        QTabWidget& tabs = TabsOf(page);
        return tabs.tabText(tabs.indexOf(&page));
    }
    case Kind::Group:
        return Find<QGroupBox>(window, entry.control).title();
    case Kind::Label:
        return Find<QLabel>(window, entry.control).text();
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::RadioButton:
        return Find<QAbstractButton>(window, entry.control).text();
    case Kind::Edit:
        return Find<QLineEdit>(window, entry.control).text();
    case Kind::Memo:
        return Find<QPlainTextEdit>(window, entry.control).toPlainText();
    default:  // file-dialog filters have no widget; the other kinds no caption
        break;
    }
    return {};
}

// A kind added here needs its case in Shown too, or FollowsSwitch would judge an empty string
// instead of the text on screen.
void SetOne(QWidget& window, const texts::CaptionEntry& entry, const QString& text) {
    switch (entry.kind) {
    case Kind::Window:
        window.setWindowTitle(text);
        return;
    case Kind::Menu:
        Find<QMenu>(window, entry.control).setTitle(text);
        return;
    case Kind::MenuItem:
        Find<QAction>(window, entry.control).setText(text);
        return;
    case Kind::Tab: {
        QWidget& page = Find<QWidget>(window, entry.control);
        QTabWidget& tabs = TabsOf(page);
        tabs.setTabText(tabs.indexOf(&page), text);
        return;
    }
    case Kind::Group:
        Find<QGroupBox>(window, entry.control).setTitle(text);
        return;
    case Kind::Label:
        Find<QLabel>(window, entry.control).setText(text);
        return;
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::RadioButton:
        Find<QAbstractButton>(window, entry.control).setText(text);
        return;
    case Kind::Edit:
        Find<QLineEdit>(window, entry.control).setText(text);
        return;
    case Kind::Memo:
        Find<QPlainTextEdit>(window, entry.control).setPlainText(text);
        return;
    default:  // file-dialog filters have no widget; the other kinds no caption
        return;
    }
}

}  // namespace

void SetCaptions(QWidget& window, texts::Window which, texts::Language language, std::optional<texts::Language> from) {
    for (const texts::CaptionEntry& entry : texts::Captions(which)) {
        if (entry.kind == Kind::FileFilter) continue;
        // Without `from` the test stops at once and the caption is written whatever the control
        // shows.
        if (from && !entry.FollowsSwitch(Shown(window, entry).toStdString(), *from)) continue;
        SetOne(window, entry, ToQString(entry.Text(language)));
    }
}

}  // namespace tqv
