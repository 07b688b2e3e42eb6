/*
 * Builds a fixed-size dialog with a text box and a close button, and fills the box once, in the
 * constructor. The widgets are children of the dialog and are deleted with it.
 */
#include "info.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Bootloader USB VANTREL- informacje"));
    setFixedSize(455, 256);
    MemoInfo = new QPlainTextEdit(this);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setGeometry(7, 7, 441, 193);
    Btn_Close = new QPushButton(QStringLiteral("Zamknij"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setGeometry(180, 212, 94, 32);
    connect(Btn_Close, &QPushButton::clicked, this, &TForm2::Btn_CloseClick);
    // Must come after MemoInfo is created, because it writes into it.
    FormCreate();
}

void TForm2::FormCreate() {
    const QStringList lines = {
        QStringLiteral("Bootloader USB VANTREL wersja 1.01"),
        QStringLiteral("Program służyu do aktualizowania oprogramiwania wewnętrznego urządzen produckji Vantrel"),
        QStringLiteral(" "),
        QStringLiteral("Aktualna wersja obsługuje następujące urządzenia: "),
        QStringLiteral("RX740A"),
        QStringLiteral("RX740E"),
        QStringLiteral("RX740T"),
        QStringLiteral("RX740M"),
        QStringLiteral("PJ-RH4"),
        QStringLiteral("PJ-KV4"),
        QStringLiteral("PJ-VOH4"),
        QStringLiteral("KQA-TQV"),
        QStringLiteral("TQV962"),
        QStringLiteral("BQH7W"),
        QStringLiteral("BQS71"),
        QStringLiteral("BQEK71W")};
    // appendPlainText starts a new paragraph for each entry, so the strings need no line breaks of
    // their own.
    for (const QString& line : lines) MemoInfo->appendPlainText(line);
    // Appending leaves the view at the end: show the program's name first.
    MemoInfo->moveCursor(QTextCursor::Start);
}

// Closing hides the dialog and ends a running exec(). The object is not deleted, since
// Qt::WA_DeleteOnClose is not set here, so the same window can be opened again.
void TForm2::Btn_CloseClick() { close(); }
