// TFAdres: the address dialog ("Zmiana adresu"): asks a module to take a
// new bus address. A tool window that stays on top; shown and hidden, never
// destroyed before exit.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class TFAdres : public QWidget {
    Q_OBJECT
public:
    explicit TFAdres(QWidget* mainWindow = nullptr);

    QComboBox* old_adr = nullptr;
    QComboBox* new_adr = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CanelButton = nullptr;

    // The error box for equal addresses (caption, text); a Qt box unless set.
    std::function<void(const QString&, const QString&)> ShowError;

    void ShowCentred();

signals:
    // The user confirmed a change from `oldAddress` to `newAddress`.
    void changeRequested(int oldAddress, int newAddress);

public slots:
    void OkButtonClick();
    void CanelButtonClick();

private:
    void FormCreate();
    QWidget* main_;
};
