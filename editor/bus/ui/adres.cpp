/*
 * Lets the user pick an old and a new bus address and hands the pair on by a signal; it sends
 * nothing on the bus itself. The constructor builds the fixed layout and connects the buttons, and
 * FormCreate then sets the final texts. Ok either reports equal addresses through ShowError and
 * stays open, or hides the window and emits changeRequested.
 */
#include "adres.h"
#include "centre.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

TFAdres::TFAdres(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint), main_(mainWindow) {
    setObjectName("FAdres");
    setFixedSize(201, 105);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 8, 90, 16);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(104, 8, 90, 16);
    old_adr = new QComboBox(this);
    old_adr->setObjectName("old_adr");
    old_adr->setGeometry(8, 26, 89, 21);
    new_adr = new QComboBox(this);
    new_adr->setObjectName("new_adr");
    new_adr->setGeometry(104, 26, 89, 21);
    // Adding the numbers in order from 0 keeps index and address equal, and OkButtonClick relies
    // on that when it emits the indexes.
    for (int i = 0; i <= 15; ++i) {
        old_adr->addItem(QString::number(i));
        new_adr->addItem(QString::number(i));
    }
    OkButton = new QPushButton("&Ok", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(8, 64, 89, 30);
    CanelButton = new QPushButton("&Anuluj", this);
    CanelButton->setObjectName("CanelButton");
    CanelButton->setGeometry(104, 64, 89, 30);
    connect(OkButton, &QPushButton::clicked, this, &TFAdres::OkButtonClick);
    connect(CanelButton, &QPushButton::clicked, this, &TFAdres::CanelButtonClick);
    // Only the default: a caller may put its own function here, but not an empty one, since
    // OkButtonClick calls it without a check.
    ShowError = [this](const QString& caption, const QString& text) { QMessageBox::critical(this, caption, text); };
    setWindowTitle("Nadawanie adresu");
    // Runs last because it writes to the labels, and its title replaces the one just set.
    FormCreate();
}

void TFAdres::FormCreate() {
    setWindowTitle("Zmiana adresu");
    Label1->setText("Stary adres");
    Label2->setText("Nowy adres");
}

void TFAdres::OkButtonClick() {
    // Both lists start at address 0, so Ok without a choice ends here.
    if (old_adr->currentIndex() == new_adr->currentIndex()) {
        ShowError("Nadawanie adresu", "Adresy nie mogą być równe");
        return;
    }
    // Hidden before the signal, so that a slot called directly from it finds the dialog already
    // closed.
    hide();
    emit changeRequested(old_adr->currentIndex(), new_adr->currentIndex());
}

void TFAdres::CanelButtonClick() { hide(); }

void TFAdres::ShowCentred() { ShowCentredOn(this, main_); }
